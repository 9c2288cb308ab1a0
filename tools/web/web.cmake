# The game as a web page: index.html and little-rescue-crew.{js,wasm,data} in LRC_WEB_OUT.
set(LRC_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is written to")
set(LRC_WEB_SOUNDS "" CACHE PATH "Rendered sounds (the native synthesizer's gen/sounds)")

set_target_properties(little-rescue-crew PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${LRC_WEB_OUT}" SUFFIX ".html")

# The packed files keep the paths the game looks for: content and sounds named by the paths
# file beside the executable, the fonts where the desktop has them.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/web-paths CONTENT "content=/content\ngenerated=/gen\n")
set(LRC_WEB_PACK
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
  "--preload-file=${CMAKE_BINARY_DIR}/web-paths@/little-rescue-crew.paths")
foreach(font quicksand/Quicksand-Bold.ttf quicksand/Quicksand-Medium.ttf dejavu/DejaVuSans-Bold.ttf
             dejavu/DejaVuSans.ttf)
  set(f /usr/share/fonts/truetype/${font})
  if(EXISTS ${f})
    list(APPEND LRC_WEB_PACK "--preload-file=${f}@${f}")
  endif()
endforeach()
if(LRC_WEB_SOUNDS)
  list(APPEND LRC_WEB_PACK "--preload-file=${LRC_WEB_SOUNDS}@/gen/sounds")
endif()
# The spoken prompts, rendered here as for the desktop, beside the sounds.
include(${CMAKE_SOURCE_DIR}/tools/prompts.cmake)
list(APPEND LRC_WEB_PACK "--preload-file=${LRC_GEN_DIR}/sounds@/gen/sounds")
set_property(TARGET little-rescue-crew APPEND PROPERTY LINK_DEPENDS ${LRC_PROMPT_FILES})
# The automation scripts, for a page opened with ?script=NAME (and what they include).
list(APPEND LRC_WEB_PACK "--preload-file=${CMAKE_SOURCE_DIR}/tests/e2e@/tests/e2e"
  "--preload-file=${CMAKE_SOURCE_DIR}/tests/deadend@/tests/deadend")
file(GLOB_RECURSE LRC_WEB_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.lrc
  ${CMAKE_SOURCE_DIR}/tests/deadend/*)
set_property(TARGET little-rescue-crew APPEND PROPERTY LINK_DEPENDS ${LRC_WEB_SCRIPTS})
# What SDL's audio calls from JavaScript (the SDL port would name these itself); in a file,
# since the build tool would double the dollar signs on a command line.
file(WRITE ${CMAKE_BINARY_DIR}/web-js-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(little-rescue-crew PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=1MB -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall,callMain,UTF8ToString] -sENVIRONMENT=web -sMINIFY_HTML=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-js-funcs.json
  --shell-file=${CMAKE_SOURCE_DIR}/tools/web/shell.html ${LRC_WEB_PACK})
target_link_libraries(little-rescue-crew PRIVATE -lidbfs.js)
set_property(TARGET little-rescue-crew APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/tools/web/shell.html)

add_custom_command(TARGET little-rescue-crew POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LRC_WEB_OUT}/little-rescue-crew.html ${LRC_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/content/privacy.html ${LRC_WEB_OUT}/privacy.html)

# The browser test's probe: where targets are, which scene runs (reading only).
target_sources(little-rescue-crew PRIVATE ${CMAKE_SOURCE_DIR}/web/probe.cpp)
target_link_options(little-rescue-crew PRIVATE -sEXPORTED_FUNCTIONS=[_main,_lrc_probe_locate,_lrc_probe_check])

# The heavy standard and JSON headers parsed once a library instead of once a file, which
# is most of the page's compile time on a small machine. (A compiler launcher such as ccache
# would not cache the files built on them, so a build with one goes without.)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  foreach(target lrc_common lrc_game lrc_platform lrc_app)
    target_precompile_headers(${target} PRIVATE <algorithm> <filesystem> <functional> <map> <memory>
      <optional> <string> <vector> <nlohmann/json.hpp>)
  endforeach()
endif()
