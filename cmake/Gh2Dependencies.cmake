# Third-party libraries, found once for the whole tree as imported targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2>=2.0.18)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

if(GH2_BUILD_EDITOR)
  find_package(Qt6 COMPONENTS Widgets PrintSupport Test)
  if(NOT Qt6_FOUND)
    message(WARNING "Qt 6 not found: the editor is not built")
    set(GH2_BUILD_EDITOR OFF)
  endif()
endif()
if(GH2_BUILD_EDITOR AND GH2_BUILD_TESTS)
  # Qt's test library without the checkout paths its target defines for QFINDTESTDATA (unused here):
  # those defines would give every editor test object a different command line in each checkout,
  # and the compiler cache would miss them all.
  add_library(gh2_qt_test INTERFACE)
  target_link_libraries(gh2_qt_test INTERFACE "$<TARGET_FILE:Qt6::Test>"
                                              "$<TARGET_PROPERTY:Qt6::Test,INTERFACE_LINK_LIBRARIES>")
  target_include_directories(gh2_qt_test SYSTEM INTERFACE "$<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>")
  target_compile_definitions(gh2_qt_test INTERFACE QT_TESTLIB_LIB)
endif()

if(GH2_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GH2_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
