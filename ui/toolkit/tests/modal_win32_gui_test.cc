// Modal dialogs, message boxes, quitting and cross-thread send/post with
// Win32 windows under Wine.
#include <atomic>
#include <future>
#include <map>
#include <thread>

#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support_win32.h"

// windows.h names MessageBoxW so; the toolkit's own is meant here.
#undef MessageBox

namespace guitest {
namespace {

using namespace std::chrono_literals;

class ModalGuiTest : public GuiTest {};

std::map<UINT_PTR, std::function<void()>>& LaterTasks() {
  static std::map<UINT_PTR, std::function<void()>> tasks;
  return tasks;
}

void CALLBACK RunLater(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto task = std::move(LaterTasks()[id]);
  LaterTasks().erase(id);
  if (task) task();
}

// Runs fn on the window thread once ms have passed, from whatever loop is
// dispatching then (a modal loop, a message box).
void Later(std::function<void()> fn, int ms = 100) {
  UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(ms), RunLater);
  LaterTasks()[id] = std::move(fn);
}

TEST_F(ModalGuiTest, ModalDialogDisablesItsOwnerAndReturnsTheCloseResult) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "owner"));
  int browsed = 0;
  main.Clicks().Bind("btnBrowse", [&] { ++browsed; });
  toolkit::Rect owner = ShowAt(main, "owner", 100, 80);

  LayoutWindow dialog("settings.xml");
  ASSERT_TRUE(dialog.Create(&main, "设置"));
  dialog.Clicks().Bind("btnOK", [&] { dialog.Close(1); });
  dialog.CenterWindow();

  bool ownerDisabled = false;
  bool ownerClickIgnored = false;
  toolkit::Rect dialogAt;
  Later(
      [&] {
        ownerDisabled = !main.IsWindowEnabled() && !IsWindowEnabled(toolkit::NativeHandle(main));
        dialogAt = dialog.WindowRect();
        // A click on the owner's button while the dialog runs reaches nothing.
        toolkit::Rect browse = main.FindControl("btnBrowse")->Pos().Offset(owner.left, owner.top);
        Xdotool("mousemove " + Point(browse.left + 10, browse.top + 10) + " click 1");
        Later(
            [&] {
              ownerClickIgnored = browsed == 0;
              toolkit::Rect ok =
                  dialog.FindControl("btnOK")->Pos().Offset(dialogAt.left, dialogAt.top);
              XdotoolAsync("mousemove " + Point(ok.left + 50, ok.top + 14) + " click 1");
            },
            300);
      },
      500);
  int result = dialog.ShowModal();

  EXPECT_EQ(result, 1);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(ownerClickIgnored);
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_TRUE(IsWindowEnabled(toolkit::NativeHandle(main)));
  EXPECT_FALSE(dialog.IsWindow());
  // Centred over the owner.
  EXPECT_NEAR(dialogAt.left + dialogAt.Width() / 2, owner.left + owner.Width() / 2, 1);
  EXPECT_NEAR(dialogAt.top + dialogAt.Height() / 2, owner.top + owner.Height() / 2, 1);
}

TEST_F(ModalGuiTest, DialogCentredNearTheScreenEdgeStaysInsideTheWorkArea) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "edge owner"));
  main.MoveWindow(-400, -200);
  main.ShowWindow();
  LayoutWindow dialog("exit_confirm.xml");
  ASSERT_TRUE(dialog.Create(&main, "CONFIRM"));
  dialog.CenterWindow();
  toolkit::Rect at = ShowAt(dialog, "CONFIRM", 0, 0);
  EXPECT_EQ(dialog.WindowRect().left, 0);
  EXPECT_EQ(dialog.WindowRect().top, 0);
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.top, 0);
}

TEST_F(ModalGuiTest, SendFromAnotherThreadRunsDuringAModalLoop) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "owner"));
  ShowAt(main, "owner", 40, 30);
  LayoutWindow dialog("exit_confirm.xml");
  ASSERT_TRUE(dialog.Create(&main, "CONFIRM"));
  dialog.CenterWindow();

  std::atomic<bool> sent{false};
  bool ranInsideModal = false;
  HWND dialogWindow = toolkit::NativeHandle(dialog);
  std::thread worker([&] {
    // Wait until the dialog is up, then talk to the main window like the
    // torrent thread does, then close the dialog with a posted request.
    while (!IsWindowVisible(dialogWindow)) std::this_thread::sleep_for(10ms);
    char text[] = "正在下载";  // lives on this thread's stack: valid because sent
    sent = main.Handle().Send([&] {
      main.FindControl<toolkit::Label>("_label")->SetText(text);
      ranInsideModal = dialog.IsWindow() && !main.IsWindowEnabled();
    });
    dialog.Handle().Post([&] { dialog.Close(3); });
  });
  int result = dialog.ShowModal();
  worker.join();
  EXPECT_TRUE(sent);
  EXPECT_TRUE(ranInsideModal);
  EXPECT_EQ(main.FindControl<toolkit::Label>("_label")->Text(), "正在下载");
  EXPECT_EQ(result, 3);
}

TEST_F(ModalGuiTest, SendAndPostToAGoneWindowReturnAtOnceWithoutRunning) {
  auto main = std::make_unique<LayoutWindow>("downloader.xml");
  ASSERT_TRUE(main->Create(nullptr, "owner"));
  toolkit::WindowHandle handle = main->Handle();
  std::atomic<int> ran{0};

  // A send that is waiting when the window goes: the window thread does not
  // pump (as at shutdown) but destroys the window and joins the sender.
  std::atomic<bool> sending{false};
  std::promise<bool> outcome;
  std::thread sender([&] {
    sending = true;
    outcome.set_value(handle.Send([&] { ++ran; }));
  });
  while (!sending) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(50ms);
  main->DestroyWindow();
  auto future = outcome.get_future();
  ASSERT_EQ(future.wait_for(10s), std::future_status::ready) << "send deadlocked";
  EXPECT_FALSE(future.get());
  sender.join();

  // After destruction: both refuse at once, also from the window thread.
  auto late = std::async(std::launch::async, [&] { return handle.Send([&] { ++ran; }); });
  ASSERT_EQ(late.wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(late.get());
  EXPECT_FALSE(handle.Post([&] { ++ran; }));
  EXPECT_FALSE(handle.Send([&] { ++ran; }));
  PumpFor(100ms);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(main->finalMessages, 1);
}

TEST_F(ModalGuiTest, PostedTasksRunInOrderAndAreDroppedWithTheWindow) {
  LayoutWindow window("exit_confirm.xml");
  ASSERT_TRUE(window.Create(nullptr, "post"));
  std::vector<int> order;
  std::thread poster([&] {
    for (int i = 0; i < 5; ++i) window.Handle().Post([&order, i] { order.push_back(i); });
  });
  poster.join();
  PumpUntil([&] { return order.size() == 5; }, 2s);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

  // Queued but never run: the closure is freed with the window, not leaked.
  auto handle = window.Handle();
  auto witness = std::make_shared<int>(0);
  EXPECT_TRUE(handle.Post([&order, witness] { order.push_back(99); }));
  EXPECT_EQ(witness.use_count(), 2);
  window.DestroyWindow();
  EXPECT_EQ(witness.use_count(), 1);
  PumpFor(100ms);
  EXPECT_EQ(order.size(), 5u);
}

TEST_F(ModalGuiTest, AQuitRequestEndsTheModalLoopAndThenTheMainLoop) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "quit owner"));
  LayoutWindow dialog("exit_confirm.xml");
  ASSERT_TRUE(dialog.Create(&main, "quit dialog"));
  std::thread other([] {
    std::this_thread::sleep_for(300ms);
    toolkit::QuitMessageLoop(5);  // from another thread, as a signal handler's would
  });
  int result = dialog.ShowModal();
  other.join();
  EXPECT_EQ(result, 0);  // no close request: the default result
  EXPECT_TRUE(dialog.IsWindow());
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(toolkit::RunMessageLoop(), 5);  // the request was passed on
}

// The box's button labels, read while it is up.
std::vector<std::wstring> ButtonLabels(HWND box) {
  std::vector<std::wstring> labels;
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
    wchar_t text[32] = {};
    if (GetDlgItem(box, id) && GetDlgItemTextW(box, id, text, 32) > 0) labels.emplace_back(text);
  }
  return labels;
}

TEST_F(ModalGuiTest, MessageBoxesAnswerWithTheButtonChosen) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "box owner"));
  ShowAt(main, "box owner", 40, 30);

  // The test hook answers without showing anything.
  toolkit::MessageBoxRequest seen;
  toolkit::SetMessageBoxHook([&](const toolkit::MessageBoxRequest& r) -> std::optional<int> {
    seen = r;
    return toolkit::kAnswerCancel;
  });
  EXPECT_EQ(toolkit::MessageBox(&main, "加载种子文件失败", "DEBUG", toolkit::MessageIcon::kError,
                                toolkit::MessageButtons::kOkCancel),
            toolkit::kAnswerCancel);
  EXPECT_EQ(seen.text, "加载种子文件失败");
  EXPECT_EQ(seen.caption, "DEBUG");
  EXPECT_TRUE(seen.owned);
  toolkit::SetMessageBoxHook(nullptr);

  // A real box: the owner is disabled while it is up, the buttons speak
  // Chinese, Return picks OK.
  struct Case {
    toolkit::MessageButtons buttons;
    const char* key;
    int answer;
    std::vector<std::wstring> labels;
  } cases[] = {
      {toolkit::MessageButtons::kOkCancel, "Return", toolkit::kAnswerOk, {L"确定", L"取消"}},
      {toolkit::MessageButtons::kOkCancel, "Escape", toolkit::kAnswerCancel, {L"确定", L"取消"}},
      {toolkit::MessageButtons::kYesNo, "Return", toolkit::kAnswerYes, {L"是", L"否"}},
      {toolkit::MessageButtons::kOk, "Escape", toolkit::kAnswerOk, {L"确定"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool ownerDisabled = false;
    std::vector<std::wstring> labels;
    Later(
        [&] {
          ownerDisabled = !main.IsWindowEnabled();
          HWND box = FindWindowW(L"#32770", L"BoxCaption");
          labels = ButtonLabels(box);
          // The key goes in an xdotool run of its own: chained after a search,
          // its release could reach the box as an event after the box is gone,
          // and the server would keep the key held.
          Xdotool(std::string("search --sync --onlyvisible --limit 1 --name '^BoxCaption$' ") +
                  "windowfocus --sync sleep 0.2 exec xdotool key " + c.key);
        },
        400);
    EXPECT_EQ(toolkit::MessageBox(&main, "问题", "BoxCaption", toolkit::MessageIcon::kQuestion,
                                  c.buttons),
              c.answer);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(labels, c.labels);
    EXPECT_TRUE(main.IsWindowEnabled());
  }
}

}  // namespace
}  // namespace guitest
