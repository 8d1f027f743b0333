#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>

#include <string>

#include "base/core/text.h"
#include "base/core/win32_error.h"
#include "base/desktop/com_scope_win32.h"
#include "base/log/log_file.h"
#include "base/util/shortcut.h"

namespace fs = std::filesystem;

namespace {

// Releases a COM interface at the end of the scope.
template <typename Interface>
struct Held {
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (pointer) pointer->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&pointer); }
  Interface* operator->() const { return pointer; }

  Interface* pointer = nullptr;
};

Outcome Checked(HRESULT result, const char* what) {
  if (SUCCEEDED(result)) return Outcome::Ok();
  return FromWin32Error(what, static_cast<unsigned long>(result));
}

Outcome WriteShellLink(const fs::path& target, const fs::path& workingFolder,
                       std::string_view description, const fs::path& iconFile,
                       const fs::path& link) {
  Held<IShellLinkW> shellLink;
  if (Outcome made = Checked(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_ALL,
                                                IID_IShellLinkW, shellLink.Out()),
                             "CoCreateInstance(ShellLink)");
      !made) {
    return made;
  }
  // Target, description, icon, working folder; no arguments.
  const std::wstring comment = Utf8ToWide(description);
  Outcome set = Checked(shellLink->SetPath(target.c_str()), "IShellLinkW::SetPath");
  if (set) set = Checked(shellLink->SetDescription(comment.c_str()), "IShellLinkW::SetDescription");
  if (set) {
    set = Checked(shellLink->SetIconLocation(iconFile.c_str(), 0), "IShellLinkW::SetIconLocation");
  }
  if (set) {
    set = Checked(shellLink->SetWorkingDirectory(workingFolder.c_str()),
                  "IShellLinkW::SetWorkingDirectory");
  }
  if (!set) return set;

  Held<IPersistFile> file;
  if (Outcome asked = Checked(shellLink->QueryInterface(IID_IPersistFile, file.Out()),
                              "IShellLinkW::QueryInterface(IPersistFile)");
      !asked) {
    return asked;
  }
  // Remembered as the link's file; an existing link of that name is replaced.
  return Checked(file->Save(link.c_str(), TRUE), "IPersistFile::Save");
}

}  // namespace

// A shell link is the desktop item itself: its name is the one asked for.
fs::path DesktopEntryPath(const fs::path& link) {
  return link;
}

bool CreateShortcut(const fs::path& target, const fs::path& workingFolder,
                    std::string_view description, const fs::path& iconFile, const fs::path& link) {
  if (link.filename().empty()) return false;
  // The window thread has COM; the torrent thread makes the link at the
  // finish and gets an apartment for the call.
  const desktop::ComScope com;
  Outcome written = com.Ready() ? WriteShellLink(target, workingFolder, description, iconFile, link)
                                : Outcome::Error("COM cannot be used on this thread");
  if (!written) {
    CLogFile::Instance().Write("launcher not written: %s\r\n", written.message().c_str());
    return false;
  }
  return true;
}
