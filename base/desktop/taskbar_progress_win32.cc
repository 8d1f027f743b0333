#include "base/desktop/taskbar_progress_win32.h"

#include <shobjidl.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "base/core/win32_error.h"
#include "base/desktop/com_scope_win32.h"

namespace desktop {

namespace {

// Steps of the bar: a thousandth is what the progress filter lets through.
constexpr ULONGLONG kBarSteps = 1000;

Outcome Checked(HRESULT result, const char* what) {
  if (SUCCEEDED(result)) return Outcome::Ok();
  return FromWin32Error(what, static_cast<unsigned long>(result));
}

}  // namespace

struct TaskbarProgress::Core {
  ~Core() {
    if (list) list->Release();  // before the apartment it lives in ends
  }

  Outcome Open() {
    if (list) return Outcome::Ok();
    if (!com) com.emplace();
    if (!com->Ready()) return Outcome::Error("COM cannot be used on this thread");
    ITaskbarList3* made = nullptr;
    if (Outcome created =
            Checked(::CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_ITaskbarList3, reinterpret_cast<void**>(&made)),
                    "CoCreateInstance(TaskbarList)");
        !created) {
      return created;
    }
    if (Outcome ready = Checked(made->HrInit(), "ITaskbarList3::HrInit"); !ready) {
      made->Release();
      return ready;
    }
    list = made;
    return Outcome::Ok();
  }

  std::optional<ComScope> com;
  ITaskbarList3* list = nullptr;
};

TaskbarProgress::TaskbarProgress(NativeWindowSource window, LogSink log)
    : window_(std::move(window)), log_(std::move(log)), core_(std::make_unique<Core>()) {}

TaskbarProgress::~TaskbarProgress() = default;

Outcome TaskbarProgress::Show(double progress, bool visible) {
  const std::uintptr_t id = window_ ? window_() : 0;
  if (id == 0) return Outcome::Error("the window has no task-bar button yet");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the id is the window's handle
  const HWND window = reinterpret_cast<HWND>(id);

  Outcome shown = core_->Open();
  if (shown && !visible) {
    shown = Checked(core_->list->SetProgressState(window, TBPF_NOPROGRESS),
                    "ITaskbarList3::SetProgressState");
  } else if (shown) {
    const double clamped = std::clamp(progress, 0.0, 1.0);
    const auto done = static_cast<ULONGLONG>(std::llround(clamped * kBarSteps));
    shown = Checked(core_->list->SetProgressState(window, TBPF_NORMAL),
                    "ITaskbarList3::SetProgressState");
    if (shown) {
      shown = Checked(core_->list->SetProgressValue(window, done, kBarSteps),
                      "ITaskbarList3::SetProgressValue");
    }
  }
  if (!shown && !failureLogged_ && log_) {
    log_("no task-bar progress: " + shown.message());
    failureLogged_ = true;
  }
  return shown;
}

}  // namespace desktop
