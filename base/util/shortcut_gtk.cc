#include "base/util/shortcut_gtk.h"

#include <string>

#include "base/core/utf8_path.h"
#include "base/desktop/trusted_launcher.h"
#include "base/log/log_file.h"
#include "base/system/atomic_file.h"
#include "base/util/shortcut.h"

namespace fs = std::filesystem;

std::string QuoteExecArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
    if (c == '%') quoted.push_back('%');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::string EscapeDesktopString(std::string_view value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case ' ':
        escaped += i == 0 ? "\\s" : " ";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

fs::path DesktopEntryPath(const fs::path& link) {
  fs::path entry = link;
  entry.replace_extension(".desktop");
  return entry;
}

bool CreateShortcut(const fs::path& target, const fs::path& workingFolder,
                    std::string_view description, const fs::path& iconFile, const fs::path& link) {
  if (link.filename().empty()) return false;
  const fs::path entryPath = DesktopEntryPath(link);

  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Version=1.0\n";
  text += "Name=" + EscapeDesktopString(PathToUtf8(entryPath.stem())) + "\n";
  text += "Comment=" + EscapeDesktopString(description) + "\n";
  text += "Exec=" + EscapeDesktopString(QuoteExecArgument(PathToUtf8(target))) + "\n";
  text += "Path=" + EscapeDesktopString(PathToUtf8(workingFolder)) + "\n";
  text += "Icon=" + EscapeDesktopString(PathToUtf8(iconFile)) + "\n";
  text += "Terminal=false\n";
  // Executable: desktops start a launcher only when it may run.
  const Outcome written = ReplaceFileAtomically(entryPath, text, fs::perms(0755));
  if (!written) {
    CLogFile::Instance().Write("launcher not written: %s\r\n", written.message().c_str());
    return false;
  }
  // Desktops that keep file metadata start a trusted launcher without asking;
  // elsewhere the launcher works as it is. The mark waits for the desktop's
  // metadata service, which must hold neither the window nor the torrent thread.
  desktop::MarkLauncherTrustedLater(entryPath, [](const Outcome& trusted) {
    if (!trusted)
      CLogFile::Instance().Write("launcher not marked trusted: %s\r\n", trusted.message().c_str());
  });
  return true;
}
