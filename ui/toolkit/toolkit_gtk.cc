#include <gtk/gtk.h>

#include <thread>
#include <vector>

#include "ui/toolkit/image_cache_cairo.h"
#include "ui/toolkit/modal_loops_gtk.h"
#include "ui/toolkit/skin_resources.h"
#include "ui/toolkit/toolkit.h"

namespace toolkit {
namespace {

std::thread::id g_windowThread;
GMainLoop* g_mainLoop = nullptr;
int g_exitCode = 0;
bool g_quitRequested = false;

}  // namespace

bool Initialize(int* argc, char*** argv) {
  g_windowThread = std::this_thread::get_id();
  return gtk_init_check(argc, argv);
}

void SetResourcePath(const std::filesystem::path& folder) {
  SkinResources::Instance().SetResourcePath(folder);
}

void SetResourceZip(const std::string& archiveName) {
  SkinResources::Instance().SetResourceZip(archiveName);
}

int RunMessageLoop() {
  if (!g_quitRequested) {
    g_mainLoop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(g_mainLoop);
    g_main_loop_unref(g_mainLoop);
    g_mainLoop = nullptr;
  }
  g_quitRequested = false;
  ClearQuitPending();
  return g_exitCode;
}

void QuitMessageLoop(int exitCode) {
  g_exitCode = exitCode;
  g_quitRequested = true;
  // Like a quit message met by a modal loop: the modal loops end first and the
  // request reaches the outer loop after them.
  QuitModalLoops();
  if (g_mainLoop) g_main_loop_quit(g_mainLoop);
}

void Terminate() {
  ClearImageCache();
  SkinResources::Instance().Reset();
}

bool IsWindowThread() {
  return std::this_thread::get_id() == g_windowThread;
}

}  // namespace toolkit
