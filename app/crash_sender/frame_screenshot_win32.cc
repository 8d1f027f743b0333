#include "app/crash_sender/frame_screenshot.h"

// Windows pictures the window from the screen (window_screenshot_win32.cc);
// the program keeps no frame there.
Outcome SaveProcessFrameAsJpeg(ProcessId, std::uint64_t, int, const std::filesystem::path&) {
  return Outcome::Error("no painted frames are kept on Windows");
}
