# The soundtrack: a small synthesiser composes, masters and encodes data/Vroké.mp3 at build time.
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_path(MP3LAME_INCLUDE_DIR lame/lame.h REQUIRED)

set(MUSIC_SOURCES arrangement.cpp main.cpp mastering.cpp mp3_encoder.cpp sequencer.cpp synth.cpp)
list(TRANSFORM MUSIC_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/music/)
add_executable(compose_music ${MUSIC_SOURCES})
target_include_directories(compose_music PRIVATE ${MP3LAME_INCLUDE_DIR})
target_link_libraries(compose_music PRIVATE ${MP3LAME_LIBRARY})
# Rendering 170 s sample by sample is only quick with the optimiser on, whatever the build type.
target_compile_options(compose_music PRIVATE -O3)

set(SOUNDTRACK_FILE "${CMAKE_BINARY_DIR}/data/Vroké.mp3")
add_custom_command(
  OUTPUT "${SOUNDTRACK_FILE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/data"
  COMMAND compose_music "${SOUNDTRACK_FILE}"
  DEPENDS compose_music
  COMMENT "Composing the soundtrack"
  VERBATIM)
list(APPEND WABBALON_ASSET_FILES "${SOUNDTRACK_FILE}")

find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_custom_target(soundtrack_map
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/section_map.py "${SOUNDTRACK_FILE}"
            ${CMAKE_BINARY_DIR}/soundtrack-map.png
    DEPENDS "${SOUNDTRACK_FILE}"
    COMMENT "Drawing soundtrack-map.png"
    VERBATIM)
endif()
