// Keys meant for an embedded WebBrowser go through its TranslateAccelerator
// before they are dispatched, as an OLE container's message loop would do:
// otherwise Tab, the arrow keys in forms and Ctrl+C never reach the page. The
// toolkit owns the message loop, so a thread message hook stands in for it
// while at least one browser is open. Window thread only.
#pragma once

#include <windows.h>
// After windows.h: OLE needs its types.
#include <oleidl.h>

class CAcceleratorHook {
 public:
  // Keys for area and its descendants go to active first (AddRef'd here).
  CAcceleratorHook(HWND area, IOleInPlaceActiveObject* active);
  ~CAcceleratorHook();
  CAcceleratorHook(const CAcceleratorHook&) = delete;
  CAcceleratorHook& operator=(const CAcceleratorHook&) = delete;

 private:
  static LRESULT CALLBACK OnMessage(int code, WPARAM removed, LPARAM message);

  HWND area_;
  IOleInPlaceActiveObject* active_;
};
