# The demo for web browsers: the same library over the web platform pieces, linked into wabbalon.js and
# wabbalon.wasm, with the generated assets preloaded and our own page beside them.
set(WABBALON_WEB_JPEG "" CACHE PATH "libjpeg built for WebAssembly: a prefix with include/ and lib/libjpeg.a")
set(WABBALON_WEB_ASSETS "" CACHE PATH "a desktop build folder holding the generated data/ and Font/")
foreach(needed ${WABBALON_WEB_JPEG}/lib/libjpeg.a ${WABBALON_WEB_ASSETS}/data ${WABBALON_WEB_ASSETS}/Font)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: scripts/web.sh builds it first")
  endif()
endforeach()

add_library(wabbalon_core STATIC ${CORE_SOURCES}
  audio/sound_web.cpp
  platform/gl_web.cpp platform/headless_web.cpp platform/keys_web.cpp platform/message_box_web.cpp
  platform/video_web.cpp platform/webgl_web.cpp)
target_include_directories(wabbalon_core PUBLIC ${CMAKE_SOURCE_DIR} ${WABBALON_WEB_JPEG}/include)
target_compile_definitions(wabbalon_core PUBLIC WABBALON_VERSION="${PROJECT_VERSION}" WABBALON_DATA_INSTALL_DIR="/"
  WABBALON_DATA_FROM_BIN="${DATA_FROM_BIN}")

set(WEB_OUT ${CMAKE_BINARY_DIR}/page)
add_executable(wabbalon web/main_web.cpp)
set_target_properties(wabbalon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT} SUFFIX ".js")
target_link_libraries(wabbalon PRIVATE wabbalon_core ${WABBALON_WEB_JPEG}/lib/libjpeg.a)
set(WEB_JS_LIBRARIES ${CMAKE_SOURCE_DIR}/audio/sound_web.js)
target_link_options(wabbalon PRIVATE
  -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH -sENVIRONMENT=web
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 "-sEXPORTED_RUNTIME_METHODS=[callMain]"
  "SHELL:--preload-file ${WABBALON_WEB_ASSETS}/data@/data" "SHELL:--preload-file ${WABBALON_WEB_ASSETS}/Font@/Font")
foreach(library ${WEB_JS_LIBRARIES})
  target_link_options(wabbalon PRIVATE "SHELL:--js-library ${library}")
endforeach()
set_property(TARGET wabbalon APPEND PROPERTY LINK_DEPENDS ${WEB_JS_LIBRARIES})

foreach(file index.html page.js)
  configure_file(web/${file} ${WEB_OUT}/${file} COPYONLY)
endforeach()
