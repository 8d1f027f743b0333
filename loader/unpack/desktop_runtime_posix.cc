#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "loader/unpack/desktop_runtime.h"

namespace {

// GTK first: WebKitGTK needs it, so a missing GTK is named as such.
constexpr DesktopLibrary kDesktopRuntime[] = {
    {"libgtk-3.so.0", "GTK 3", "libgtk-3-0"},
    {"libwebkit2gtk-4.1.so.0", "WebKitGTK 4.1", "libwebkit2gtk-4.1-0"},
};

}  // namespace

std::span<const DesktopLibrary> DesktopRuntime() {
  return kDesktopRuntime;
}

DesktopRuntimeCheck::DesktopRuntimeCheck(std::span<const DesktopLibrary> libraries)
    : libraries_(libraries) {
  const pid_t child = ::fork();
  child_ = child;
  if (child != 0) return;
  // The child's exit code names the first library that does not load: its
  // index plus one. Lazy binding, since nothing of them is called.
  for (std::size_t index = 0; index < libraries.size(); ++index) {
    if (::dlopen(libraries[index].soname, RTLD_LAZY | RTLD_LOCAL) == nullptr)
      ::_exit(static_cast<int>(index + 1));
  }
  // Without exit handlers: the libraries' own would run in a copy of the caller.
  ::_exit(0);
}

DesktopRuntimeCheck::~DesktopRuntimeCheck() {
  FirstMissing();
}

const DesktopLibrary* DesktopRuntimeCheck::FirstMissing() {
  if (waited_ || child_ < 0) return missing_;
  waited_ = true;
  int status = 0;
  pid_t ended;
  while ((ended = ::waitpid(static_cast<pid_t>(child_), &status, 0)) < 0 && errno == EINTR) {
  }
  if (ended != child_ || !WIFEXITED(status)) return missing_;
  const int code = WEXITSTATUS(status);
  if (code >= 1 && static_cast<std::size_t>(code) <= libraries_.size())
    missing_ = &libraries_[static_cast<std::size_t>(code) - 1];
  return missing_;
}
