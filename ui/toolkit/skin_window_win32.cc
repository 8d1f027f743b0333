// The Win32 host of a skinned window: a borderless layered popup (WS_POPUP,
// WS_EX_LAYERED) whose picture is handed over whole with UpdateLayeredWindow.
// The window class is registered under the window's class name.
#include "ui/toolkit/skin_window_win32.h"

#include <algorithm>

#include "base/core/text.h"
#include "ui/toolkit/control_follow.h"
#include "ui/toolkit/modal_loop_win32.h"
#include "ui/toolkit/window_impl_win32.h"
#include "ui/toolkit/window_link_win32.h"

namespace toolkit {
namespace {

constexpr DWORD kWindowStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

bool RegisterWindowClass(const std::wstring& name) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW known{};
  known.cbSize = sizeof known;
  if (GetClassInfoExW(instance, name.c_str(), &known)) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = SkinWindow::Impl::WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = name.c_str();
  return RegisterClassExW(&wc) != 0;
}

Rect WorkAreaFor(HWND window) {
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return {};
  const RECT& work = info.rcWork;
  return {work.left, work.top, work.right, work.bottom};
}

}  // namespace

SkinWindow::SkinWindow() : impl_(std::make_unique<Impl>(*this)) {}

SkinWindow::~SkinWindow() {
  if (impl_->window) {
    impl_->inDestructor = true;
    ::DestroyWindow(impl_->window);
  }
}

bool SkinWindow::BuildWindow(std::string_view title, Size size) {
  std::wstring className = Utf8ToWide(GetWindowClassName());
  if (!RegisterWindowClass(className)) return false;
  HWND ownerWindow = owner_ ? owner_->impl_->window : nullptr;
  HWND window = CreateWindowExW(WS_EX_WINDOWEDGE | WS_EX_LAYERED, className.c_str(),
                                Utf8ToWide(title).c_str(), kWindowStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, size.cx, size.cy, ownerWindow, nullptr,
                                GetModuleHandleW(nullptr), impl_.get());
  if (!window) return false;
  detail::BindWindowLink(*link_, window);
  document_->Root()->AttachTree(this);
  impl_->CreateBuiltInNatives(*document_->Root());
  impl_->PlaceNatives();
  return true;
}

void SkinWindow::HandleDestroyed() {
  if (link_) detail::KillWindowLink(*link_);
  detail::DropPostedTasks(impl_->window);
  impl_->timers.clear();
  impl_->afterPaint.clear();
  impl_->hot = impl_->pushed = nullptr;
  if (document_ && document_->Root()) document_->Root()->DetachTree();
  while (!impl_->natives.empty()) impl_->DropNative(impl_->natives.size() - 1);
  impl_->window = nullptr;
  if (!impl_->inDestructor) OnFinalMessage();  // may delete this
}

bool SkinWindow::IsWindow() const {
  return impl_->window != nullptr;
}

HWND NativeHandle(const SkinWindow& window) {
  return window.Internals().window;
}

Rect SkinWindow::WorkArea() const {
  HWND owner = owner_ ? owner_->impl_->window : nullptr;
  return WorkAreaFor(owner ? owner : impl_->window);
}

void SkinWindow::MoveWindow(int x, int y) {
  if (impl_->window) {
    SetWindowPos(impl_->window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Rect SkinWindow::WindowRect() const {
  if (!impl_->window) return {};
  RECT r{};
  GetWindowRect(impl_->window, &r);
  Size size = document_->PlacedSize();
  return {r.left, r.top, r.left + size.cx, r.top + size.cy};
}

void SkinWindow::ShowWindow(bool show, bool activate) {
  if (!impl_->window) return;
  if (!show) {
    ::ShowWindow(impl_->window, SW_HIDE);
    return;
  }
  // The picture goes first, so the window never shows empty.
  if (!IsWindowVisible(impl_->window)) impl_->PaintNow();
  ::ShowWindow(impl_->window, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
  if (activate) SetForegroundWindow(impl_->window);
  // A window shown before its first paint has AfterNextPaint tasks waiting.
  impl_->RequestPaint();
}

void SkinWindow::RunModal() {
  impl_->modalRunning = true;
  RunModalLoop(Handle());
  impl_->modalRunning = false;
}

void SkinWindow::BringToFront() {
  if (impl_->window) SetForegroundWindow(impl_->window);
}

void SkinWindow::DestroyWindow() {
  if (impl_->window) ::DestroyWindow(impl_->window);
}

void SkinWindow::Minimize() {
  if (impl_->window) SendMessageW(impl_->window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void SkinWindow::QueueAfterPaint(std::function<void()> task) {
  impl_->afterPaint.push_back(std::move(task));
  impl_->RequestPaint();
}

void SkinWindow::EnableWindow(bool enable) {
  enabled_ = enable;
  if (!enable) impl_->ClearPointerState(nullptr);
  if (impl_->window) ::EnableWindow(impl_->window, enable);
  impl_->EnableNatives(enable);
}

void SkinWindow::SetTitle(std::string_view title) {
  if (impl_->window) SetWindowTextW(impl_->window, Utf8ToWide(title).c_str());
}

bool SkinWindow::SetTimer(unsigned id, std::chrono::milliseconds period,
                          std::function<void()> task) {
  if (!impl_->window) return false;
  UINT elapse = static_cast<UINT>(
      std::clamp<long long>(period.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  if (!::SetTimer(impl_->window, id, elapse, nullptr)) return false;
  impl_->timers[id] = std::move(task);
  return true;
}

void SkinWindow::KillTimer(unsigned id) {
  if (impl_->window) ::KillTimer(impl_->window, id);
  impl_->timers.erase(id);
}

// ---- ControlHost ----

void SkinWindow::InvalidateControl(Control& control) {
  if (!impl_->window || control.Pos().Empty()) return;
  // A layered window's picture is handed over whole.
  impl_->RequestPaint();
}

void SkinWindow::LayoutChanged() {
  if (!impl_->window) return;
  document_->Place(document_->PlacedSize());
  impl_->CreateBuiltInNatives(*document_->Root());
  impl_->PlaceNatives();
  impl_->RequestPaint();
}

void SkinWindow::ControlChanged(Control& control) {
  if (!impl_->window) return;
  FollowControlChange(*impl_, control);
  InvalidateControl(control);
}

void SkinWindow::ControlDetached(Control& control) {
  ForgetControl(*impl_, control);
}

// Windows lets the crash sender copy the window from the screen.
const PaintedFrameRecord* KeepPaintedFrames(SkinWindow&) {
  return nullptr;
}

}  // namespace toolkit
