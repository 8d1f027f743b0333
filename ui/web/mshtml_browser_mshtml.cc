#include "ui/web/mshtml_browser_mshtml.h"

#include <exdisp.h>
#include <mshtml.h>
#include <ole2.h>

namespace {

bool CanCreate(REFCLSID clsid) {
  IUnknown* object = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(&object))) ||
      !object)
    return false;
  object->Release();
  return true;
}

}  // namespace

bool MshtmlAvailable() {
  // The WebBrowser control alone can exist without a renderer to show pages.
  static const bool kAvailable = CanCreate(CLSID_HTMLDocument) && CanCreate(CLSID_WebBrowser);
  return kAvailable;
}

std::unique_ptr<CMshtmlBrowser> CMshtmlBrowser::Create(HWND, CPageHost&) {
  return nullptr;
}
