# The whole reporter under Wine: a victim program crashes each way, the sender
# writes the minidump and the report and uploads it to a crash-report receiver
# on the Linux side (the recorder broker runs the test program and the receiver).
add_executable(crash_victim WIN32 crash_victim_win32.cc victim_start.cc)
target_link_libraries(crash_victim PRIVATE crashguard crashguard_threads crashguard_box
                      crash_trigger base_log shell32 user32 gdi32)
target_link_options(crash_victim PRIVATE -municode)

add_executable(crash_flow_tests crash_flow_win32_test.cc crash_flow_support.cc
                                victim_process_win32.cc)
target_link_libraries(crash_flow_tests PRIVATE crashguard http_recorder_fixture test_support
                      PkgConfig::MINIZIP gdiplus gdi32 user32 GTest::gtest_main)
target_compile_definitions(crash_flow_tests PRIVATE
  CRASH_VICTIM_PROGRAM="$<TARGET_FILE:crash_victim>"
  CRASH_SENDER_PROGRAM="$<TARGET_FILE:crash-sender>"
  CRASH_SENDER_LANGUAGE="${CMAKE_SOURCE_DIR}/app/crash_sender/crash-sender.lang.ini")
add_dependencies(crash_flow_tests crash_victim crash-sender)
set_property(TARGET crash_flow_tests PROPERTY CROSSCOMPILING_EMULATOR python3
             ${BRAMBLE_HTTP_RECORDER_BROKER} -- ${CMAKE_CROSSCOMPILING_EMULATOR})
bramble_test_suite(crash_flow_tests gui RESOURCE_LOCK xdisplay)
