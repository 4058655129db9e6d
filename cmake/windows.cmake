# The Windows program and its zip: a GUI program (no console window on a double-click) with its icon, manifest
# and version in its resources, the compiler's runtime linked in, mpg123's DLL beside it, and the folder the zip
# is made of (cmake --build <dir> --target zip writes wabbalon-VERSION-win64.zip).
if(NOT WABBALON_WINDOWS_PREFIX)
  message(FATAL_ERROR "the Windows build takes its libraries from WABBALON_WINDOWS_PREFIX; scripts/windows.sh makes it")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# windows.h must not define min and max over std::min and std::max.
target_compile_definitions(wabbalon_core PUBLIC NOMINMAX WIN32_LEAN_AND_MEAN)
set_target_properties(wabbalon PROPERTIES WIN32_EXECUTABLE ON)
# libgcc, libstdc++ and winpthreads inside the program; only mpg123 stays a DLL (its import library is
# named by its full path, so -static does not pull it in). Stripped by the linker and without the link time in
# its header (strip would write the time in again), every build of the same tree writes the same program.
target_link_options(wabbalon PRIVATE -static -s -Wl,--no-insert-timestamp)

# The icon from the sizes the generator draws for the desktop, 256 pixels the largest Windows takes.
set(WINDOWS_DIR ${CMAKE_SOURCE_DIR}/packaging/windows)
set(ICON_PNGS "")
foreach(size 16 24 32 48 64 128 256)
  list(APPEND ICON_PNGS ${ASSETS_DIR}/icons/hicolor/${size}x${size}/apps/wabbalon.png)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/wabbalon.ico
  COMMAND ${Python3_EXECUTABLE} ${WINDOWS_DIR}/ico.py ${CMAKE_BINARY_DIR}/wabbalon.ico ${ICON_PNGS}
  DEPENDS ${WINDOWS_DIR}/ico.py ${ICON_PNGS})
string(REPLACE "." "," VERSION_COMMAS "${PROJECT_VERSION}")
configure_file(${WINDOWS_DIR}/wabbalon.manifest.in ${CMAKE_BINARY_DIR}/wabbalon.manifest @ONLY)
configure_file(${WINDOWS_DIR}/wabbalon.rc.in ${CMAKE_BINARY_DIR}/wabbalon.rc @ONLY)
target_sources(wabbalon PRIVATE ${CMAKE_BINARY_DIR}/wabbalon.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/wabbalon.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/wabbalon.ico;${CMAKE_BINARY_DIR}/wabbalon.manifest")

file(GLOB LIBRARY_DLLS ${WABBALON_WINDOWS_PREFIX}/bin/*.dll)
install(FILES ${LIBRARY_DLLS} DESTINATION ${WABBALON_BIN_DIR})
configure_file(${WINDOWS_DIR}/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION licences RENAME wabbalon.txt)
install(DIRECTORY ${WABBALON_WINDOWS_PREFIX}/licences/ DESTINATION licences)

set(ZIP_NAME wabbalon-${PROJECT_VERSION}-win64)
add_custom_target(zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/${ZIP_NAME}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${CMAKE_BINARY_DIR}/${ZIP_NAME}
  COMMAND ${Python3_EXECUTABLE} ${WINDOWS_DIR}/zip.py ${ZIP_NAME}.zip ${ZIP_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS wabbalon
  COMMENT "writing ${ZIP_NAME}.zip")
