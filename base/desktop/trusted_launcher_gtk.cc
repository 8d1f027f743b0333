#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/desktop/bounded_call_gtk.h"
#include "base/desktop/trusted_launcher.h"

namespace desktop {

namespace {

Outcome SetTrustedAttribute(const std::filesystem::path& launcher, GCancellable* cancellable) {
  GFile* file = g_file_new_for_path(launcher.c_str());
  GError* failure = nullptr;
  const bool marked = g_file_set_attribute_string(file, "metadata::trusted", "true",
                                                  G_FILE_QUERY_INFO_NONE, cancellable, &failure);
  Outcome status;
  if (!marked) status = Outcome::Error(failure ? failure->message : "unknown error");
  if (failure) g_error_free(failure);
  g_object_unref(file);
  return status;
}

// Marks under way in the background. Never destroyed: a mark's thread may
// still be at it while the program ends.
struct MarksUnderWay {
  std::mutex lock;
  std::condition_variable changed;
  int count = 0;
};

MarksUnderWay& Marks() {
  static auto* marks = new MarksUnderWay;
  return *marks;
}

}  // namespace

Outcome MarkLauncherTrusted(const std::filesystem::path& launcher, std::chrono::milliseconds wait) {
  return RunBounded(
      [launcher](GCancellable* cancellable) { return SetTrustedAttribute(launcher, cancellable); },
      wait, "the desktop's metadata service");
}

void MarkLauncherTrustedLater(const std::filesystem::path& launcher,
                              std::function<void(const Outcome&)> done) {
  MarksUnderWay& marks = Marks();
  {
    std::lock_guard<std::mutex> hold(marks.lock);
    ++marks.count;
  }
  auto finish = [&marks] {
    {
      std::lock_guard<std::mutex> hold(marks.lock);
      --marks.count;
    }
    marks.changed.notify_all();
  };
  try {
    std::thread([launcher, done = std::move(done), finish] {
      const Outcome marked = MarkLauncherTrusted(launcher);
      if (done) done(marked);
      finish();
    }).detach();
  } catch (const std::system_error& error) {
    finish();
    if (done) done(Outcome::Error(std::string("no thread for the mark: ") + error.what()));
  }
}

bool WaitForTrustedMarks(std::chrono::milliseconds wait) {
  MarksUnderWay& marks = Marks();
  std::unique_lock<std::mutex> hold(marks.lock);
  return marks.changed.wait_for(hold, wait, [&marks] { return marks.count == 0; });
}

}  // namespace desktop
