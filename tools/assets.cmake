# The asset generator (cairo and libjpeg), run at build time to make every texture and model the demo reads.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
set(ASSETGEN_SOURCES canvas.cpp contact_sheet.cpp icons.cpp image.cpp jpeg_writer.cpp lettering.cpp main.cpp models.cpp
  noise.cpp pictures.cpp textures.cpp)
list(TRANSFORM ASSETGEN_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/assetgen/)
add_executable(assetgen ${ASSETGEN_SOURCES})
target_include_directories(assetgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(assetgen PRIVATE PkgConfig::CAIRO JPEG::JPEG)

set(ASSETGEN_OUTPUTS "")
foreach(name Kwarn Presents Zorb zorbtxt fumee Et1 Et2 sky spotblanc texttunel planete chute nuagplasma1
             nuagbleupastel nuagesombre particule particule1 particule2 etoileold canard5 1 2)
  list(APPEND ASSETGEN_OUTPUTS ${CMAKE_BINARY_DIR}/data/${name}.jpg)
endforeach()
foreach(number RANGE 1 30)
  list(APPEND ASSETGEN_OUTPUTS ${CMAKE_BINARY_DIR}/Font/${number}.jpg)
endforeach()
foreach(name wabbalon torus bizar)
  list(APPEND ASSETGEN_OUTPUTS ${CMAKE_BINARY_DIR}/data/${name}.obj)
endforeach()

add_custom_command(OUTPUT ${ASSETGEN_OUTPUTS}
  COMMAND assetgen ${CMAKE_BINARY_DIR}
  DEPENDS assetgen
  COMMENT "Generating textures and models")
list(APPEND WABBALON_ASSET_FILES ${ASSETGEN_OUTPUTS})

set(ICON_OUTPUTS ${CMAKE_BINARY_DIR}/icons/hicolor/scalable/apps/wabbalon.svg)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND ICON_OUTPUTS ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/wabbalon.png)
endforeach()
add_custom_command(OUTPUT ${ICON_OUTPUTS}
  COMMAND assetgen --icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS assetgen
  COMMENT "Drawing the program icon")
list(APPEND WABBALON_ASSET_FILES ${ICON_OUTPUTS})

add_custom_target(contact_sheet
  COMMAND assetgen --contact-sheet ${CMAKE_BINARY_DIR}/contact-sheet.png
  DEPENDS assetgen
  COMMENT "Writing contact-sheet.png")
