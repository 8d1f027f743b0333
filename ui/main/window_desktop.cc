#include "ui/main/window_desktop.h"

#include "base/log/log_file.h"
#include "ui/main/window_desktop_platform.h"

std::unique_ptr<desktop::DesktopServices> MakeWindowDesktopServices(
    toolkit::SkinWindow& window, const std::string& launcherFileName) {
  desktop::WindowHooks hooks;
  hooks.caption = [&window] { return window_desktop::CaptionOf(window); };
  hooks.presence = [&window] { return window_desktop::PresenceOf(window); };
  hooks.raise = [&window] { window_desktop::Raise(window); };
  hooks.log = [](const std::string& line) { CLogFile::Instance().Write("%s\r\n", line.c_str()); };
  hooks.nativeWindow = window_desktop::NativeWindowOf(window);
  return std::make_unique<desktop::DesktopServices>(launcherFileName, std::move(hooks));
}
