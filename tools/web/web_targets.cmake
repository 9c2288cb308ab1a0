# The web libraries are static builds, whose CMake packages name their targets "-static".
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# Headers the web toolchain's C++ library lacks.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/include)

# The coroutines come through the shim above, which this clang warns about.
add_compile_options(-Wno-deprecated-experimental-coroutine)
