# The web libraries are static builds, whose CMake packages name their targets "-static".
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Headers the web toolchain's C++ library lacks.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/include)

# nlohmann-json reports bad content through exceptions the game catches; the coroutines
# come through the shim above, which this clang warns about.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
