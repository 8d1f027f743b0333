// The window's client area as it stands on the screen, encoded by GDI+. Read
// from the screen, not asked of the window (PrintWindow): the window's thread
// may be the one that crashed and would never answer.
#include <windows.h>
// After windows.h: the COM types the lean windows.h leaves out, which GDI+ needs.
#include <objidl.h>
// After those: GDI+ itself.
#include <gdiplus.h>

#include <string>
#include <vector>

#include "app/crash_sender/window_screenshot.h"
#include "base/core/utf8_path.h"

namespace {

// GDI+'s encoder for JPEG.
bool FindJpegEncoder(CLSID* encoder) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> storage(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/jpeg") {
      *encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

// The screen's pixels under rect, as a bitmap of our own; null on failure.
HBITMAP CopyScreen(const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  bool copied = false;
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    copied = ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(memory, previous);
  }
  if (memory != nullptr) ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  if (!copied && bitmap != nullptr) {
    ::DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

Outcome Encode(HBITMAP bitmap, int quality, const std::filesystem::path& file) {
  CLSID jpeg = {};
  if (!FindJpegEncoder(&jpeg)) return Outcome::Error("no JPEG encoder");
  Gdiplus::Bitmap picture(bitmap, nullptr);
  if (picture.GetLastStatus() != Gdiplus::Ok) return Outcome::Error("cannot read the picture");
  ULONG level = static_cast<ULONG>(quality);
  Gdiplus::EncoderParameters parameters = {};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Value = &level;
  const std::wstring name = file.wstring();
  if (picture.Save(name.c_str(), &jpeg, &parameters) != Gdiplus::Ok)
    return Outcome::Error("cannot write the JPEG " + PathToUtf8(file));
  return Outcome::Ok();
}

}  // namespace

Outcome SaveWindowAsJpeg(unsigned long window, int quality, const std::filesystem::path& file) {
  if (window == 0) return Outcome::Error("no window given");
  // The HWND the guard passed as a number.
  const std::uintptr_t number = window;
  const auto handle = reinterpret_cast<HWND>(number);  // NOLINT(performance-no-int-to-ptr)
  RECT client = {};
  if (!::IsWindow(handle) || !::GetClientRect(handle, &client))
    return Outcome::Error("cannot read window " + std::to_string(window));
  POINT origin = {0, 0};
  ::ClientToScreen(handle, &origin);
  const RECT on_screen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  if (client.right <= 0 || client.bottom <= 0) return Outcome::Error("the window has no size");

  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
    return Outcome::Error("cannot start GDI+");
  Outcome saved =
      Outcome::Error("cannot copy window " + std::to_string(window) + " from the screen");
  if (HBITMAP bitmap = CopyScreen(on_screen)) {
    saved = Encode(bitmap, quality, file);
    ::DeleteObject(bitmap);
  }
  Gdiplus::GdiplusShutdown(token);
  return saved;
}
