// The desktop services of Windows against the real calls: the thread's
// execution state, the task bar of a hidden window of the test's own and the
// notification area. Wine answers the shell calls without showing anything, so
// what is checked is what the calls answer and what the code does with the
// clicks the shell would send, not pixels.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/core/torrent_state.h"
#include "base/desktop/com_scope_win32.h"
#include "base/desktop/desktop_services.h"
#include "base/desktop/sleep_lock_win32.h"
#include "base/desktop/taskbar_progress_win32.h"
#include "base/desktop/tray_notifier_win32.h"
#include "base/desktop/trusted_launcher.h"

namespace desktop {
namespace {

constexpr wchar_t kCaption[] = L"DownLoader";

// A top-level window that is never shown, standing in for the main window.
class TestWindow {
 public:
  TestWindow()
      : window_(::CreateWindowExW(0, L"STATIC", kCaption, WS_OVERLAPPEDWINDOW, 0, 0, 320, 200,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr)) {}
  ~TestWindow() {
    if (window_) ::DestroyWindow(window_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND Handle() const { return window_; }
  NativeWindowSource Source() const {
    return [window = window_] { return reinterpret_cast<std::uintptr_t>(window); };
  }

 private:
  HWND window_;
};

// The calling thread's continuous execution state, read without changing it:
// a call without ES_CONTINUOUS leaves the continuous state alone and answers
// the previous one.
EXECUTION_STATE ContinuousState() {
  return ::SetThreadExecutionState(ES_SYSTEM_REQUIRED) & (ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

constexpr EXECUTION_STATE kAwake = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;
constexpr EXECUTION_STATE kMaySleep = ES_CONTINUOUS;

// This thread's notifier window, as the shell addresses it (test programs run
// side by side, each with windows of the same class).
HWND NotifierWindow() {
  HWND found = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (std::wstring_view(name) != TrayNotifier::kWindowClass) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void SendIconEvent(HWND notifier, UINT event) {
  ::SendMessageW(notifier, TrayNotifier::kIconMessage, 0, MAKELPARAM(event, TrayNotifier::kIconId));
}

class DesktopSessionWin32Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.Handle(), nullptr);
    ::SetThreadExecutionState(ES_CONTINUOUS);  // start from a machine that may sleep
  }

  WindowHooks Hooks(WindowPresence presence) {
    WindowHooks hooks;
    hooks.caption = [] { return std::string("DownLoader"); };
    hooks.presence = [presence] { return presence; };
    hooks.raise = [this] { ++raised_; };
    hooks.log = [this](const std::string& line) { logged_.push_back(line); };
    hooks.nativeWindow = window_.Source();
    return hooks;
  }

  TestWindow window_;
  int raised_ = 0;
  std::vector<std::string> logged_;
};

TEST_F(DesktopSessionWin32Test, TheExecutionStateFollowsTheDownload) {
  enum Step { kStart, kPause, kResume, kDownloading, kSeeding, kFinish, kFail, kClose };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    EXECUTION_STATE expected;
  } cases[] = {
      {"nothing started", {}, kMaySleep},
      {"started", {kStart}, kAwake},
      {"downloading", {kStart, kDownloading}, kAwake},
      {"paused", {kStart, kDownloading, kPause}, kMaySleep},
      {"resumed", {kStart, kDownloading, kPause, kResume}, kAwake},
      {"seeding", {kStart, kSeeding}, kMaySleep},
      {"finished", {kStart, kDownloading, kFinish}, kMaySleep},
      {"torrent error", {kStart, kDownloading, kFail}, kMaySleep},
      {"closing", {kStart, kDownloading, kClose}, kMaySleep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::SetThreadExecutionState(ES_CONTINUOUS);
    {
      DesktopServices services("start.lnk", Hooks({false, true}));
      bool paused = false;
      for (const Step step : c.steps) {
        switch (step) {
          case kStart:
          case kResume:
            paused = false;
            services.OnEngine(true, paused);
            break;
          case kPause:
            paused = true;
            services.OnEngine(true, paused);
            break;
          case kDownloading:
            services.OnStatus(torrent_state::kDownloading, 0.4, paused);
            break;
          case kSeeding:
            services.OnStatus(torrent_state::kSeeding, 1.0, paused);
            break;
          case kFinish:
            services.OnFinished();
            break;
          case kFail:
            services.OnFailed();
            break;
          case kClose:
            services.OnClosing();
            break;
        }
      }
      EXPECT_EQ(ContinuousState(), c.expected);
    }
    // The end of the program lets go of the lock in every case.
    EXPECT_EQ(ContinuousState(), kMaySleep);
  }
  EXPECT_EQ(logged_, std::vector<std::string>{});
}

TEST_F(DesktopSessionWin32Test, TheSleepLockIsTakenAndLetGoOnce) {
  SleepLock lock(nullptr);
  EXPECT_TRUE(lock.Hold().ok());
  EXPECT_TRUE(lock.Hold().ok());
  EXPECT_TRUE(lock.Held());
  EXPECT_EQ(ContinuousState(), kAwake);
  EXPECT_TRUE(lock.Release().ok());
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(ContinuousState(), kMaySleep);
  // Letting go of a free lock leaves a state someone else set alone.
  ::SetThreadExecutionState(kAwake);
  EXPECT_TRUE(lock.Release().ok());
  EXPECT_EQ(ContinuousState(), kAwake);
}

TEST_F(DesktopSessionWin32Test, TheTaskBarButtonShowsTheProgressWhateverTheApartment) {
  // No COM on the thread, a single-threaded apartment of the caller's, the
  // multithreaded one: the progress object works in each.
  for (const DWORD apartment :
       {DWORD{0}, DWORD{COINIT_APARTMENTTHREADED}, DWORD{COINIT_MULTITHREADED}}) {
    SCOPED_TRACE(apartment);
    std::thread thread([&] {
      const bool own = apartment != 0;
      if (own) {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, apartment)));
      }
      {
        std::vector<std::string> logged;
        TaskbarProgress progress(window_.Source(),
                                 [&](const std::string& line) { logged.push_back(line); });
        EXPECT_TRUE(progress.Show(0.0, true).ok());
        EXPECT_TRUE(progress.Show(0.4567, true).ok());
        EXPECT_TRUE(progress.Show(1.5, true).ok());  // beyond the end: a full bar
        EXPECT_TRUE(progress.Show(1.0, false).ok());
        EXPECT_EQ(logged, std::vector<std::string>{});
      }
      if (own) ::CoUninitialize();
    });
    thread.join();
  }
}

TEST_F(DesktopSessionWin32Test, WithoutAWindowThereIsNoBarAndNoLogLine) {
  std::vector<std::string> logged;
  for (const NativeWindowSource& source :
       {NativeWindowSource{}, NativeWindowSource{[] { return std::uintptr_t{0}; }}}) {
    TaskbarProgress progress(source, [&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(progress.Show(0.5, true).ok());
  }
  EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(DesktopSessionWin32Test, TheComScopeBalancesOnlyWhatItSetUp) {
  std::thread thread([] {
    {
      const ComScope scope;
      EXPECT_TRUE(scope.Ready());
    }
    // The scope's apartment is gone: the thread can join another one.
    EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
      const ComScope inside;  // a multithreaded thread keeps its apartment
      EXPECT_TRUE(inside.Ready());
    }
    EXPECT_EQ(::CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);  // still set up
    ::CoUninitialize();
    ::CoUninitialize();
  });
  thread.join();
}

// Wine takes two seconds to take an icon away, so one notifier plays every
// event and every activation goes through one click.
TEST_F(DesktopSessionWin32Test, OnlyTheFirstClickOnTheIconOrBalloonActivates) {
  std::vector<std::string> logged;
  TrayNotifier notifier(window_.Source(), [&](const std::string& line) { logged.push_back(line); });
  const HWND target = NotifierWindow();
  ASSERT_NE(target, nullptr);

  struct Click {
    const char* name;
    UINT event;
  } clicks[] = {
      {"balloon clicked", NIN_BALLOONUSERCLICK},
      {"icon clicked", NIN_SELECT},
      {"icon chosen with the keyboard", NIN_KEYSELECT},
      {"icon clicked, older shells", WM_LBUTTONUP},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.name);
    int activations = 0;
    ASSERT_TRUE(
        notifier.Show({"DownLoader", "DownLoader", kFinishedBody}, [&] { ++activations; }).ok());
    EXPECT_TRUE(notifier.Showing());
    // What the balloon and the pointer do before the click leaves it waiting.
    for (const UINT event : {NIN_BALLOONSHOW, NIN_BALLOONTIMEOUT, NIN_BALLOONHIDE, WM_MOUSEMOVE,
                             WM_RBUTTONUP, NIN_POPUPOPEN}) {
      SendIconEvent(target, event);
    }
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(notifier.Showing());

    SendIconEvent(target, click.event);
    EXPECT_EQ(activations, 1);
    EXPECT_FALSE(notifier.Showing());  // the icon goes with the click
    SendIconEvent(target, NIN_BALLOONUSERCLICK);
    SendIconEvent(target, NIN_SELECT);
    EXPECT_EQ(activations, 1);
  }
  EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(DesktopSessionWin32Test, TheNotifierTakesItsWindowAlong) {
  {
    const TrayNotifier notifier(window_.Source(), nullptr);
    EXPECT_NE(NotifierWindow(), nullptr);
  }
  EXPECT_EQ(NotifierWindow(), nullptr);
}

TEST_F(DesktopSessionWin32Test, ASecondNotificationReplacesTheFirstsCallback) {
  TrayNotifier notifier(window_.Source(), nullptr);
  int first = 0;
  int second = 0;
  ASSERT_TRUE(notifier.Show({"a", "a", "one"}, [&] { ++first; }).ok());
  ASSERT_TRUE(notifier.Show({"b", "b", std::string(400, 'x')}, [&] { ++second; }).ok());
  SendIconEvent(NotifierWindow(), NIN_BALLOONUSERCLICK);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(DesktopSessionWin32Test, AFinishThePlayerDoesNotSeeIsToldAndItsClickRaisesTheWindow) {
  struct Case {
    const char* name;
    WindowPresence presence;
    bool told;
  } cases[] = {
      {"minimised", {true, false}, true},
      {"another window active", {false, false}, true},
      {"in front", {false, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    raised_ = 0;
    DesktopServices services("start.lnk", Hooks(c.presence));
    services.OnEngine(true, false);
    services.OnStatus(torrent_state::kDownloading, 0.9, false);
    services.OnFinished();
    services.OnFinished();  // a second report tells nothing new
    const HWND notifier = NotifierWindow();
    ASSERT_NE(notifier, nullptr);
    SendIconEvent(notifier, NIN_BALLOONUSERCLICK);
    EXPECT_EQ(raised_, c.told ? 1 : 0);
  }
  EXPECT_EQ(logged_, std::vector<std::string>{});
}

TEST(TrustedLauncherWin32Test, ALinkOfOurOwnNeedsNoMark) {
  EXPECT_TRUE(MarkLauncherTrusted(L"C:\\nowhere\\start.lnk").ok());
}

}  // namespace
}  // namespace desktop
