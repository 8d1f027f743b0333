#include "ui/toolkit/modal_loops_gtk.h"

#include <algorithm>
#include <vector>

namespace toolkit {
namespace {

std::vector<GMainLoop*> g_loops;
bool g_quit_pending = false;

}  // namespace

void RunModalLoop(GMainLoop* loop) {
  if (g_quit_pending) return;
  g_loops.push_back(loop);
  g_main_loop_run(loop);
  g_loops.erase(std::remove(g_loops.begin(), g_loops.end(), loop), g_loops.end());
}

void QuitModalLoops() {
  g_quit_pending = true;
  for (GMainLoop* loop : g_loops) g_main_loop_quit(loop);
}

bool QuitPending() {
  return g_quit_pending;
}

void ClearQuitPending() {
  g_quit_pending = false;
}

}  // namespace toolkit
