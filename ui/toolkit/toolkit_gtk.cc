#include <gtk/gtk.h>

#include <thread>
#include <vector>

#include "ui/toolkit/image_cache_cairo.h"
#include "ui/toolkit/modal_loops_gtk.h"
#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/toolkit.h"

namespace toolkit {
namespace {

std::thread::id g_window_thread;
GMainLoop* g_outer_loop = nullptr;
int g_exit_code = 0;
bool g_quit_requested = false;

}  // namespace

bool Initialize(int* argc, char*** argv) {
  g_window_thread = std::this_thread::get_id();
  return gtk_init_check(argc, argv);
}

void SetResourcePath(const std::filesystem::path& folder) {
  SkinResources::Instance().SetResourcePath(folder);
}

void SetResourceZip(const std::string& archiveName) {
  SkinResources::Instance().SetResourceZip(archiveName);
}

int RunMessageLoop() {
  if (!g_quit_requested) {
    g_outer_loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(g_outer_loop);
    g_main_loop_unref(g_outer_loop);
    g_outer_loop = nullptr;
  }
  g_quit_requested = false;
  ClearQuitPending();
  return g_exit_code;
}

void QuitMessageLoop(int exitCode) {
  g_exit_code = exitCode;
  g_quit_requested = true;
  // Like a quit message met by a modal loop: the modal loops end first and the
  // request reaches the outer loop after them.
  QuitModalLoops();
  if (g_outer_loop) g_main_loop_quit(g_outer_loop);
}

void Terminate() {
  ClearImageCache();
  SkinResources::Instance().Reset();
}

bool IsWindowThread() {
  return std::this_thread::get_id() == g_window_thread;
}

}  // namespace toolkit
