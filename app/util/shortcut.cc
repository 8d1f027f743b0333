#include "shortcut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "log_file.h"
#include "text.h"
#include "trusted_launcher.h"

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Temporary file beside target, executable, synced, then renamed over it.
bool ReplaceExecutableFile(const fs::path& target, std::string_view bytes) {
  std::string temp =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && fchmod(fd, 0755) == 0 && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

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

bool CreateShortcut(const wchar_t* target, const wchar_t* workingFolder, const wchar_t* description,
                    const wchar_t* iconFile, const wchar_t* link) {
  if (!target || !workingFolder || !description || !iconFile || !link) return false;
  const fs::path entryPath = DesktopEntryPath(fs::path(WideToUtf8(link)));
  if (entryPath.filename().empty()) return false;

  std::string text = "[Desktop Entry]\n";
  text += "Type=Application\n";
  text += "Version=1.0\n";
  text += "Name=" + EscapeDesktopString(entryPath.stem().string()) + "\n";
  text += "Comment=" + EscapeDesktopString(WideToUtf8(description)) + "\n";
  text += "Exec=" + EscapeDesktopString(QuoteExecArgument(WideToUtf8(target))) + "\n";
  text += "Path=" + EscapeDesktopString(WideToUtf8(workingFolder)) + "\n";
  text += "Icon=" + EscapeDesktopString(WideToUtf8(iconFile)) + "\n";
  text += "Terminal=false\n";
  if (!ReplaceExecutableFile(entryPath, text)) return false;
  // Desktops that keep file metadata start a trusted launcher without asking;
  // elsewhere the launcher works as it is.
  std::string why;
  if (!desktop::MarkLauncherTrusted(entryPath, &why)) {
    CLogFile::Instance().Write("launcher not marked trusted: %s\r\n", why.c_str());
  }
  return true;
}
