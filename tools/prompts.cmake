# Spoken prompts: each row of content/prompts.json rendered by espeak-ng to
# gen/sounds/<clip>.wav, in a slow, warm voice, beside the rendered sound effects.
find_program(LRC_ESPEAK espeak-ng)
if(NOT LRC_ESPEAK)
  message(FATAL_ERROR "espeak-ng not found: run tools/install-deps.sh")
endif()
set(LRC_PROMPTS_TABLE ${CMAKE_SOURCE_DIR}/content/prompts.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LRC_PROMPTS_TABLE})
file(STRINGS ${LRC_PROMPTS_TABLE} lines REGEX "\"clip\"")
set(LRC_PROMPT_FILES "")
foreach(line ${lines})
  string(REGEX MATCH "\"clip\": *\"([A-Za-z0-9_]+)\"" _ "${line}")
  set(clip ${CMAKE_MATCH_1})
  string(REGEX MATCH "\"say\": *\"([^\"]+)\"" _ "${line}")
  set(say "${CMAKE_MATCH_1}")
  set(wav ${LRC_GEN_DIR}/sounds/${clip}.wav)
  if(NOT clip OR NOT say OR wav IN_LIST LRC_PROMPT_FILES)
    continue()
  endif()
  # en-GB female variant, 125 words a minute, a little low: unhurried and warm.
  add_custom_command(OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LRC_GEN_DIR}/sounds
    COMMAND ${LRC_ESPEAK} -v en+f4 -s 125 -p 42 -g 4 -a 160 -w ${wav} "${say}"
    DEPENDS ${LRC_PROMPTS_TABLE} COMMENT "Speaking prompt ${clip}" VERBATIM)
  list(APPEND LRC_PROMPT_FILES ${wav})
endforeach()
add_custom_target(prompts ALL DEPENDS ${LRC_PROMPT_FILES})
add_dependencies(little-rescue-crew prompts)
