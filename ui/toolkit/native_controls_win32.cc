// Edits and combo boxes are native Win32 controls (EDIT, COMBOBOX) kept over
// their controls and styled from the layout (background, text colour, font,
// text padding), so typing, selection, the clipboard and input methods behave
// as users expect. The control stays the model: texts, items and the
// selection are mirrored both ways.
//
// A layered window shows none of its child windows, so each native control
// lives in a borderless popup owned by the skin window and kept over the
// control's rectangle; owned popups stay above their owner.
#include <algorithm>

#include "base/core/text.h"
#include "ui/toolkit/combo.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/font_faces_win32.h"
#include "ui/toolkit/message_words_win32.h"
#include "ui/toolkit/window_impl_win32.h"

namespace toolkit {
namespace {

using Impl = SkinWindow::Impl;

constexpr wchar_t kHostClass[] = L"BrambleNativeHost";
constexpr int kChildId = 100;

COLORREF ToColorRef(Argb color) {
  return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

NativeChild* NativeOf(HWND host) {
  auto* impl = FromWord<Impl*>(GetWindowLongPtrW(host, GWLP_USERDATA));
  if (!impl) return nullptr;
  for (auto& native : impl->natives) {
    if (native.host == host) return &native;
  }
  return nullptr;
}

// The window's logic may re-place the natives from the notification on, so
// nothing of the list is used after it.
void OnCommand(Impl& impl, const NativeChild& native, WORD code) {
  if (impl.syncing) return;
  Control* anchor = native.anchor;
  HWND child = native.child;
  if (auto* edit = As<Edit>(anchor); edit && code == EN_CHANGE) {
    int length = GetWindowTextLengthW(child);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(child, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    impl.syncing = true;
    edit->SetText(WideToUtf8(text));
    impl.syncing = false;
    impl.self.Notify(Notification{"textchanged", anchor});
  } else if (auto* combo = As<Combo>(anchor); combo && code == CBN_SELCHANGE) {
    impl.syncing = true;
    combo->SelectItem(static_cast<int>(SendMessageW(child, CB_GETCURSEL, 0, 0)));
    impl.syncing = false;
    impl.self.Notify(Notification{"itemselect", anchor});
  }
}

LRESULT CALLBACK HostProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* impl = FromWord<Impl*>(GetWindowLongPtrW(host, GWLP_USERDATA));
  NativeChild* native = impl ? NativeOf(host) : nullptr;
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
      if (native && native->back) {
        HDC dc = FromWord<HDC>(static_cast<std::intptr_t>(wParam));
        SetTextColor(dc, native->textColor);
        SetBkColor(dc, native->backColor);
        return reinterpret_cast<LRESULT>(native->back);
      }
      break;
    case WM_ERASEBKGND:
      if (native && native->back) {
        RECT r;
        GetClientRect(host, &r);
        FillRect(FromWord<HDC>(static_cast<std::intptr_t>(wParam)), &r, native->back);
        return 1;
      }
      break;
    case WM_COMMAND:
      if (impl && native && FromWord<HWND>(lParam) == native->child) {
        OnCommand(*impl, *native, HIWORD(wParam));  // may change the layout, not the list
        return 0;
      }
      break;
    // Clicks on the field never activate the host away from a disabled owner.
    case WM_MOUSEACTIVATE:
      if (impl && !impl->self.IsWindowEnabled()) return MA_NOACTIVATEANDEAT;
      break;
    default:
      break;
  }
  return DefWindowProcW(host, message, wParam, lParam);
}

bool RegisterHostClass() {
  static const bool kRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
    wc.lpszClassName = kHostClass;
    return RegisterClassExW(&wc) != 0;
  }();
  return kRegistered;
}

HWND MakeHost(Impl& impl) {
  if (!RegisterHostClass()) return nullptr;
  HWND host = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY, kHostClass, L"",
                              WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1, 1, impl.window, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (host) SetWindowLongPtrW(host, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&impl));
  return host;
}

void StyleBuiltIn(NativeChild& native, const LayoutFont& font, Argb back, Argb text) {
  native.font = CreateLayoutFontHandle(font);
  native.backColor = ToColorRef(back);
  native.textColor = ToColorRef(text);
  native.back = CreateSolidBrush(native.backColor);
  SendMessageW(native.child, WM_SETFONT, reinterpret_cast<WPARAM>(native.font), FALSE);
}

bool MakeEdit(Impl& impl, NativeChild& native, const Edit& control) {
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  if (control.Align() == TextAlign::kRight) style |= ES_RIGHT;
  if (control.Align() == TextAlign::kCenter) style |= ES_CENTER;
  if (control.GetCustomAttribute("password") == "true") style |= ES_PASSWORD;
  native.child = CreateWindowExW(0, L"EDIT", L"", style, 0, 0, 1, 1, native.host,
                                 FromWord<HMENU>(kChildId), GetModuleHandleW(nullptr), nullptr);
  if (!native.child) return false;
  Argb back = control.NativeBkColor().value_or(control.BkColor().value_or(0xFFFFFFFFu));
  StyleBuiltIn(native, impl.self.Document()->Font(control.Fonts().normal), back,
               control.TextColor().value_or(0xFF000000u));
  const Rect& pad = control.TextPadding();
  SendMessageW(native.child, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
               MAKELPARAM(pad.left, pad.right));
  return true;
}

bool MakeCombo(Impl& impl, NativeChild& native, const Combo& control) {
  native.child = CreateWindowExW(
      0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 1, 1,
      native.host, FromWord<HMENU>(kChildId), GetModuleHandleW(nullptr), nullptr);
  if (!native.child) return false;
  const auto& style = control.Style();
  LayoutFont font =
      impl.self.Document()->Font(style.fonts.item >= 0 ? style.fonts.item : style.fonts.normal);
  StyleBuiltIn(native, font, control.BkColor().value_or(0xFFFFFFFFu),
               control.ItemColors().itemText.value_or(style.color.value_or(0xFF000000u)));
  return true;
}

// The field's own rectangle inside its host: an edit is one line high and
// centred, as the layout's text is; a combo fills the host and drops its list
// below.
void PlaceChild(const NativeChild& native, int width, int height) {
  if (As<Combo>(native.anchor)) {
    auto* combo = As<Combo>(native.anchor);
    int list = std::max(combo->DropBoxSize().cy, 100);
    SendMessageW(native.child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, height - 6));
    MoveWindow(native.child, 0, 0, width, height + list, TRUE);
    return;
  }
  int line = height;
  if (HDC dc = GetDC(native.child)) {
    HGDIOBJ old = SelectObject(dc, native.font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) line = std::min<int>(height, metrics.tmHeight + 2);
    SelectObject(dc, old);
    ReleaseDC(native.child, dc);
  }
  MoveWindow(native.child, 0, (height - line) / 2, width, line, TRUE);
}

}  // namespace

void Impl::CreateBuiltInNatives(Control& control) {
  auto* edit = As<Edit>(&control);
  auto* combo = As<Combo>(&control);
  if ((edit || combo) && !std::any_of(natives.begin(), natives.end(), [&](const NativeChild& n) {
        return n.anchor == &control && n.builtIn;
      })) {
    NativeChild native{&control, MakeHost(*this), nullptr, true};
    bool made =
        native.host && (edit ? MakeEdit(*this, native, *edit) : MakeCombo(*this, native, *combo));
    if (made) {
      natives.push_back(native);
      SyncNative(natives.back());
    } else {
      if (native.host) ::DestroyWindow(native.host);
      if (native.font) DeleteObject(native.font);
      if (native.back) DeleteObject(native.back);
    }
  }
  if (combo) return;  // a combo's children are not controls of the window
  for (auto& child : control.Children()) CreateBuiltInNatives(*child);
}

void Impl::SyncNative(NativeChild& native) {
  if (!native.builtIn || syncing) return;
  Control& anchor = *native.anchor;
  syncing = true;
  ::EnableWindow(native.child, anchor.IsEnabled() && self.IsWindowEnabled());
  if (auto* edit = As<Edit>(&anchor)) {
    std::wstring wanted = Utf8ToWide(edit->Text());
    int length = GetWindowTextLengthW(native.child);
    std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(native.child, shown.data(), length + 1);
    shown.resize(static_cast<std::size_t>(length));
    if (shown != wanted) SetWindowTextW(native.child, wanted.c_str());
    SendMessageW(native.child, EM_SETREADONLY, edit->IsReadOnly(), 0);
  } else if (auto* combo = As<Combo>(&anchor)) {
    if (SendMessageW(native.child, CB_GETCOUNT, 0, 0) != combo->Count()) {
      SendMessageW(native.child, CB_RESETCONTENT, 0, 0);
      for (const auto& item : combo->Items()) {
        SendMessageW(native.child, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Utf8ToWide(item).c_str()));
      }
    }
    if (SendMessageW(native.child, CB_GETCURSEL, 0, 0) != combo->CurSel()) {
      SendMessageW(native.child, CB_SETCURSEL, static_cast<WPARAM>(combo->CurSel()), 0);
    }
  }
  InvalidateRect(native.child, nullptr, TRUE);
  syncing = false;
}

void Impl::PlaceNatives() {
  if (!window) return;
  RECT frame{};
  GetWindowRect(window, &frame);
  bool windowShown = IsWindowVisible(window) && !IsIconic(window);
  for (auto& native : natives) {
    Rect r = native.anchor->Pos();
    if (native.builtIn) r = r.Deflate(native.anchor->BorderSize());
    bool shown = windowShown && native.anchor->IsShown() && !r.Empty();
    int width = std::max(1, r.Width()), height = std::max(1, r.Height());
    SetWindowPos(native.host, nullptr, frame.left + r.left, frame.top + r.top, width, height,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER |
                     (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (native.builtIn) {
      PlaceChild(native, width, height);
    } else {
      ::MoveWindow(native.child, 0, 0, width, height, TRUE);
    }
  }
}

void Impl::EnableNatives(bool enable) {
  for (auto& native : natives) {
    ::EnableWindow(native.host, enable);
    if (native.builtIn) ::EnableWindow(native.child, enable && native.anchor->IsEnabled());
  }
}

NativeChild* Impl::FindNative(HWND child) {
  for (auto& native : natives) {
    if (native.child == child) return &native;
  }
  return nullptr;
}

void Impl::DropNative(std::size_t index) {
  NativeChild native = natives[index];
  natives.erase(natives.begin() + static_cast<long>(index));
  // Owned popups go with their owner before it learns it is being destroyed.
  if (::IsWindow(native.host)) ::DestroyWindow(native.host);
  if (native.font) DeleteObject(native.font);
  if (native.back) DeleteObject(native.back);
}

void AddNativeChild(SkinWindow& window, Control& anchor, HWND child) {
  SkinWindow::Impl& impl = window.Internals();
  if (!impl.window || !child) return;
  NativeChild native{&anchor, MakeHost(impl), child, false};
  if (!native.host) return;
  SetWindowLongPtrW(child, GWL_STYLE, (GetWindowLongPtrW(child, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  SetParent(child, native.host);
  ShowWindow(child, SW_SHOWNA);
  impl.natives.push_back(native);
  impl.PlaceNatives();
}

void RemoveNativeChild(SkinWindow& window, HWND child) {
  SkinWindow::Impl& impl = window.Internals();
  if (NativeChild* native = impl.FindNative(child)) {
    impl.DropNative(static_cast<std::size_t>(native - impl.natives.data()));
  }
}

}  // namespace toolkit
