/*
 * Sets up and drives the web view's GUI tests. Before any test runs, main makes a throwaway folder
 * and points HOME and the XDG folders into it, installs a recording script as the default handler
 * for web addresses and files, opens a display when one exists, fixes the script origin to the
 * publisher port and starts the web engine. Tests wait on asynchronous GTK and WebKit work through
 * Pump, which turns the default main context until a predicate holds; RunScript, PumpFor and
 * TestWindow::Show are built on it. Pointer and key input runs through xdotool child processes.
 * After the tests, leftover WebKit children are killed before the folder is removed.
 */
#include "ui/web/tests/gui_harness.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/support/sandbox.h"
#include "ui/toolkit/toolkit.h"
#include "ui/web/bridge_protocol.h"
#include "ui/web/tests/page_server.h"
#include "ui/web/web_engine.h"

namespace web_test {
namespace {

// Written once in main before RUN_ALL_TESTS and only read afterwards through HaveDisplay.
bool g_have_display = false;
std::filesystem::path g_record_file;

// The desktop's default handler for web addresses and plain files becomes a
// script on PATH that writes each address to a file.
void InstallStandInBrowser(const std::filesystem::path& root) {
  using testing_support::WriteFileBytes;
  const auto bin = root / "bin";
  // The shell script appends each argument on a line of its own, so BrowserOpened can read the
  // addresses back in the order they were opened.
  g_record_file = root / "browser-opened.txt";
  WriteFileBytes(bin / "record-browser",
                 "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + g_record_file.string() + "'\n");
  // Without the execute bit the desktop could not start record-browser through the Exec line of
  // the entry below.
  std::filesystem::permissions(bin / "record-browser", std::filesystem::perms::owner_all);
  // The entry claims http, https and file addresses and several file types, so web addresses and
  // local files handed to the desktop both reach the recorder instead of a real application.
  WriteFileBytes(
      root / "data/applications/record-browser.desktop",
      "[Desktop Entry]\nType=Application\nName=Recorder\nExec=record-browser %u\n"
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/file;text/plain;"
      "text/html;application/octet-stream;\n");
  WriteFileBytes(root / "config/mimeapps.list",
                 "[Default Applications]\nx-scheme-handler/http=record-browser.desktop\n"
                 "x-scheme-handler/https=record-browser.desktop\nx-scheme-handler/"
                 "file=record-browser.desktop\n"
                 "text/plain=record-browser.desktop\ntext/html=record-browser.desktop\n"
                 "application/octet-stream=record-browser.desktop\n");
  // bin goes first so the Exec line finds record-browser; when PATH is unset, /usr/bin:/bin stands
  // in for the rest.
  const std::string path =
      bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  setenv("PATH", path.c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  // The system folders stay: GIO and WebKit need their settings schemas.
  setenv("XDG_DATA_DIRS", ((root / "data").string() + ":/usr/local/share:/usr/share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  // XDG_CONFIG_DIRS is replaced rather than extended, so a system-wide mimeapps.list is not
  // consulted and cannot choose another handler.
  setenv("XDG_CONFIG_DIRS", (root / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
}

}  // namespace

bool HaveDisplay() {
  return g_have_display;
}

int PublisherPort() {
  // A function-local static: the first call asks PageServer for the port and every later call
  // returns that same value, so the origin main sets and the pages tests serve agree.
  static const int port = PageServer::ClosedPort();
  return port;
}

bool Pump(const std::function<bool()>& predicate, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!predicate()) {
    // Past the deadline the predicate is checked once more, so a condition met during the last
    // iteration still counts as success.
    if (std::chrono::steady_clock::now() >= end) return predicate();
    // With FALSE the iteration never blocks; it returns FALSE when nothing was dispatched, and the
    // 2 ms sleep then keeps the loop from spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(2ms);
  }
  return true;
}

void PumpFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // The deadline is one second longer than the duration, so Pump never gives up before the time
  // has passed; the result is not needed.
  Pump([&] { return std::chrono::steady_clock::now() >= end; }, duration + 1s);
}

namespace {

struct ScriptCall {
  bool done = false;
  ScriptResult result;
};

// Runs on the main context while RunScript pumps. A returned value sets ok and the undefined flag,
// and text only when the value is a string; a failure stores the GError's message, or "no value"
// when none came. done is set last so the waiting predicate sees a complete result.
void OnScriptDone(GObject* source, GAsyncResult* async, gpointer data) {
  auto* call = static_cast<ScriptCall*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, &error);
  if (value) {
    call->result.ok = true;
    call->result.undefined = jsc_value_is_undefined(value);
    if (jsc_value_is_string(value)) {
      // jsc_value_to_string hands back a newly allocated string; it is copied into the std::string
      // and then freed.
      char* text = jsc_value_to_string(value);
      call->result.text = text;
      g_free(text);
    }
    g_object_unref(value);
  } else {
    call->result.error = error ? error->message : "no value";
    g_clear_error(&error);
  }
  call->done = true;
}

}  // namespace

ScriptResult RunScript(WebKitWebView* view, const std::string& script) {
  // Heap-held: a late answer after a timeout must not write into a dead frame.
  auto* call = new ScriptCall();
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      OnScriptDone, call);
  // Pump's default deadline of 20 seconds applies; when it passes, the result has ok false and
  // carries only the error text.
  if (!Pump([&] { return call->done; })) {
    ScriptResult late;
    late.error = "script did not finish";
    return late;
  }
  ScriptResult result = call->result;
  delete call;
  return result;
}

// Undecorated and moved to the screen's origin. The drawing area's size request gives the overlay
// its size, so children added to Overlay() are layered over a window of the requested width and
// height.
TestWindow::TestWindow(int width, int height) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
  gtk_window_move(GTK_WINDOW(window_), 0, 0);
  overlay_ = GTK_OVERLAY(gtk_overlay_new());
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, width, height);
  gtk_container_add(GTK_CONTAINER(overlay_), area);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(overlay_));
}

TestWindow::~TestWindow() {
  // Destroying the toplevel also destroys the overlay and the drawing area it contains.
  gtk_widget_destroy(window_);
}

bool TestWindow::Show() {
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
  // Returns false when the window is still not mapped after five seconds.
  return Pump([&] { return gtk_widget_get_mapped(window_); }, 5s);
}

// Adds the toplevel GdkWindow's screen origin to the point's position in the toplevel. With the
// origin at (0,0), a widget at (20,30) inside the toplevel and the point (5,5), the result is
// (25,35). Fails when the toplevel has no GdkWindow yet or the translation fails.
bool ScreenPoint(GtkWidget* widget, int x, int y, int* screen_x, int* screen_y) {
  GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  if (!window) return false;
  int origin_x = 0, origin_y = 0, in_x = 0, in_y = 0;
  gdk_window_get_origin(window, &origin_x, &origin_y);
  if (!gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), x, y, &in_x,
                                        &in_y))
    return false;
  *screen_x = origin_x + in_x;
  *screen_y = origin_y + in_y;
  return true;
}

namespace {

// arguments is taken by value, so argv's pointers into it stay valid for the whole synchronous
// spawn. Succeeds only when xdotool, found on PATH, started and exited with status 0.
bool RunXdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  std::vector<gchar*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gint status = 0;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                    nullptr, &status, nullptr))
    return false;
  return g_spawn_check_wait_status(status, nullptr);
}

}  // namespace

// One xdotool run per gesture: the X server keeps its events in order, and a
// "--sync" move onto the pointer's own position would wait for a move that
// never comes.
bool ClickAt(int screen_x, int screen_y, int button) {
  return RunXdotool({"mousemove", std::to_string(screen_x), std::to_string(screen_y), "click",
                     std::to_string(button)});
}

bool MovePointer(int screen_x, int screen_y) {
  return RunXdotool({"mousemove", std::to_string(screen_x), std::to_string(screen_y)});
}

bool ClickHere(int button) {
  return RunXdotool({"click", std::to_string(button)});
}

bool PressKey(const std::string& key) {
  return RunXdotool({"key", key});
}

// Scans the numeric entries of /proc and reads pid, command name, state and parent pid from each
// stat file. Only direct children of this process are returned; the kernel writes the command name
// in parentheses, hence the "(" before prefix.
std::vector<int> ChildProcesses(const std::string& prefix) {
  std::vector<int> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string pid, comm, state;
    int parent = 0;
    stat >> pid >> comm >> state >> parent;
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    if (parent == getpid() && comm.rfind("(" + prefix, 0) == 0) found.push_back(std::stoi(pid));
  }
  return found;
}

std::vector<std::string> BrowserOpened() {
  std::vector<std::string> lines;
  std::ifstream in(g_record_file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace web_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Everything the desktop and WebKit keep per user goes into a throwaway folder.
  const auto root = testing_support::MakeTempFolder("webtest");
  web_test::InstallStandInBrowser(root);
  // Where WebKit would save a download when nothing stops it.
  std::filesystem::create_directories(root / "home");
  setenv("HOME", (root / "home").c_str(), 1);
  setenv(web_bridge::kExtensionFolderVariable, BRAMBLE_WEB_EXTENSION_BUILD_DIR, 1);
  // The last argument 0 keeps any value the caller already set for these two variables.
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GSETTINGS_BACKEND", "memory", 0);
  // Without DISPLAY or a working toolkit the engine is never started and GUI tests skip through
  // HaveDisplay.
  web_test::g_have_display = std::getenv("DISPLAY") && toolkit::Initialize(&argc, &argv);
  SetScriptOrigin("http://127.0.0.1:" + std::to_string(web_test::PublisherPort()));
  if (web_test::g_have_display) StartWebEngine();
  const int result = RUN_ALL_TESTS();
  // WebKit's helpers write into the throwaway folder until they end.
  for (int pid : web_test::ChildProcesses("WebKit")) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // Removed only after the WebKit children are reaped, so none of them is still writing into the
  // tree.
  testing_support::RemoveTree(root);
  return result;
}
