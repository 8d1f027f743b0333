// The messages of a skinned window: pointer input with hot and pushed states,
// the click on release over the pressed control, dragging by the caption area
// (answered as HTCAPTION, so the system moves the window), Escape, the close
// request, timers and the tasks other threads hand over.
#include <windowsx.h>

#include "ui/toolkit/message_words_win32.h"
#include "ui/toolkit/pointer_rules.h"
#include "ui/toolkit/window_impl_win32.h"
#include "ui/toolkit/window_link_win32.h"
#include "ui/toolkit/window_messages_win32.h"

namespace toolkit {
namespace {

using Impl = SkinWindow::Impl;

void TrackPointer(Impl& impl, int x, int y) {
  FollowPointer(impl.self.Document(), impl.hot, impl.pushed, x, y);
}

void OnPress(Impl& impl, int x, int y) {
  if (!impl.self.IsWindowEnabled()) return;
  Control* target = impl.self.Document()->ControlAt(x, y);
  if (!Interactive(target)) return;
  SetFocus(impl.window);
  SetCapture(impl.window);
  impl.pushed = target;
  TrackPointer(impl, x, y);
}

void OnRelease(Impl& impl, int x, int y) {
  if (!impl.pushed) return;
  Control* pushed = impl.pushed;
  bool over = impl.self.Document()->ControlAt(x, y) == pushed;
  SetStateBit(pushed, kStatePushed, false);
  impl.pushed = nullptr;
  if (GetCapture() == impl.window) ReleaseCapture();
  TrackPointer(impl, x, y);
  if (over && Interactive(pushed) && impl.self.IsWindowEnabled()) {
    ClickControl(impl.self, *pushed);  // the window may be gone afterwards
  }
}

void OnMove(Impl& impl, int x, int y) {
  if (!impl.trackingLeave) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = impl.window;
    impl.trackingLeave = TrackMouseEvent(&track);
  }
  if (impl.self.IsWindowEnabled()) TrackPointer(impl, x, y);
}

// The wheel goes to the native control under the pointer, whose window is
// not the one Windows gives it to.
bool ForwardWheel(Impl& impl, WPARAM wParam, LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  for (const auto& native : impl.natives) {
    RECT r{};
    if (IsWindowVisible(native.host) && GetWindowRect(native.host, &r) && PtInRect(&r, at)) {
      SendMessageW(native.child, WM_MOUSEWHEEL, wParam, lParam);
      return true;
    }
  }
  return false;
}

}  // namespace

// Win32's destruction reaches the window object through this friend hook.
struct DestroyHook {
  static void OnDestroy(Impl& impl) { impl.self.HandleDestroyed(); }
};

LRESULT CALLBACK Impl::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = FromWord<CREATESTRUCTW*>(lParam);
    auto* impl = static_cast<Impl*>(create->lpCreateParams);
    impl->window = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
  }
  auto* impl = FromWord<Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (impl) DestroyHook::OnDestroy(*impl);  // may delete the window object
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!impl) return DefWindowProcW(hwnd, message, wParam, lParam);
  return impl->OnMessage(message, wParam, lParam);
}

LRESULT Impl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
    case kTaskMessage:
      detail::RunPostedTask(lParam);
      return 0;
    case kPaintMessage:
      paintQueued = false;
      if (IsWindowVisible(window)) PaintNow();
      return 0;
    case WM_NCHITTEST: {
      POINT at{x, y};
      ScreenToClient(window, &at);
      LayoutDocument* doc = self.Document();
      if (doc && self.IsWindowEnabled() && !pushed && doc->IsDragPoint(at.x, at.y)) {
        return HTCAPTION;
      }
      return HTCLIENT;
    }
    // A caption made of pictures: no maximising on a double click and no
    // system menu on a right click.
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
      if (wParam == HTCAPTION) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnPress(*this, x, y);
      return 0;
    case WM_LBUTTONUP:
      OnRelease(*this, x, y);
      return 0;
    case WM_MOUSEMOVE:
      OnMove(*this, x, y);
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave = false;
      if (!pushed) TrackPointer(*this, -1, -1);
      return 0;
    case WM_CAPTURECHANGED:
      if (pushed && FromWord<HWND>(lParam) != window) {
        SetStateBit(pushed, kStatePushed, false);
        pushed = nullptr;
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (ForwardWheel(*this, wParam, lParam)) return 0;
      break;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE && self.SwallowsEscape()) return 0;
      break;
    case WM_CLOSE:
      self.OnCloseRequest();  // the window's own close path decides
      return 0;
    case WM_TIMER: {
      auto it = timers.find(static_cast<unsigned>(wParam));
      if (it == timers.end()) break;
      auto task = it->second;  // a copy: the task may kill its timer or the window
      task();
      return 0;
    }
    case WM_WINDOWPOSCHANGED:
      PlaceNatives();
      break;
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Impl::ClearPointerState(Control* gone) {
  if (DropPointerStates(hot, pushed, gone) && window && GetCapture() == window) ReleaseCapture();
}

}  // namespace toolkit
