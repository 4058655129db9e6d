# Test doubles at the link boundary. A target that links one compiles its source and is linked with the
# product functions it stands in front of wrapped (GNU ld and lld --wrap): calls from the product's library
# reach the double, which calls on to the real function.
include_guard(GLOBAL)

# Every message box, recorded on its way into the real sink.
add_library(box_recorder INTERFACE)
target_sources(box_recorder INTERFACE ${CMAKE_CURRENT_LIST_DIR}/box_recorder.cpp)
target_include_directories(box_recorder INTERFACE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_options(box_recorder INTERFACE -Wl,--wrap=_Z14showMessageBoxPKcS0_i)

# The steps of opening the window, each able to fail on request.
set(VIDEO_STEPS _Z9videoInitv _Z19fullscreenAvailablev _Z16createDemoWindowPKciibii _Z14windowDrawablev
  _Z17choosePixelFormatv _Z16applyPixelFormatv _Z15createGlContextv _Z20makeGlContextCurrentv
  _Z16releaseGlContextv _Z17createFrameTargetiiii)
list(TRANSFORM VIDEO_STEPS PREPEND -Wl,--wrap=)
add_library(video_failures INTERFACE)
target_sources(video_failures INTERFACE ${CMAKE_CURRENT_LIST_DIR}/video_failures.cpp)
target_include_directories(video_failures INTERFACE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_options(video_failures INTERFACE ${VIDEO_STEPS})
