#include "base/core/window_class_win32.h"

bool RegisterProgramWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = cursor;
  windowClass.lpszClassName = name;
  return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CreateHiddenWindow(const wchar_t* className, WNDPROC procedure, HiddenWindowKind kind) {
  if (!RegisterProgramWindowClass(className, procedure)) return nullptr;
  const bool topLevel = kind == HiddenWindowKind::kTopLevel;
  return ::CreateWindowExW(0, className, L"", topLevel ? WS_POPUP : 0, 0, 0, 0, 0,
                           topLevel ? nullptr : HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr),
                           nullptr);
}
