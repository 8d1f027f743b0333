#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "loader/unpack/message_window.h"

namespace {

// The few GTK 3 calls the window needs, looked up by name.
using InitCheck = int (*)(int*, char***);
using MessageDialogNew = void* (*)(void*, int, int, int, const char*, ...);
using SetTitle = void (*)(void*, const char*);
using DialogRun = int (*)(void*);

constexpr int kMessageError = 3;  // GTK_MESSAGE_ERROR
constexpr int kButtonsOk = 1;     // GTK_BUTTONS_OK
constexpr int kModal = 1;         // GTK_DIALOG_MODAL

[[noreturn]] void ShowAndExit(const std::string& title, const std::string& text) {
  void* gtk = ::dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
  if (gtk == nullptr) ::_exit(0);
  auto init = reinterpret_cast<InitCheck>(::dlsym(gtk, "gtk_init_check"));
  auto dialogNew = reinterpret_cast<MessageDialogNew>(::dlsym(gtk, "gtk_message_dialog_new"));
  auto setTitle = reinterpret_cast<SetTitle>(::dlsym(gtk, "gtk_window_set_title"));
  auto run = reinterpret_cast<DialogRun>(::dlsym(gtk, "gtk_dialog_run"));
  if (init == nullptr || dialogNew == nullptr || setTitle == nullptr || run == nullptr) ::_exit(0);
  if (init(nullptr, nullptr) == 0) ::_exit(0);  // no display
  void* dialog = dialogNew(nullptr, kModal, kMessageError, kButtonsOk, "%s", text.c_str());
  setTitle(dialog, title.c_str());
  run(dialog);
  ::_exit(0);
}

}  // namespace

void ShowMessageWindow(const std::string& title, const std::string& text) {
  // Twice forked: the window's process belongs to no one who waits for it, and
  // the desktop's launcher sees thistle end at once.
  const pid_t first = ::fork();
  if (first < 0) return;
  if (first == 0) {
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    // Whoever reads thistle's outputs has had the sentence; the window's process
    // keeps none of them open (a caller that reads to their end is not held).
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ShowAndExit(title, text);
  }
  int status = 0;
  while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
}
