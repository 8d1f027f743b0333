#include "ui/web/wke_webkit_ui.h"

#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/skin_window.h"
#include "ui/web/web_engine.h"

void CWkeWebkitUI::InitializeWebEngine() {
  static bool done = false;
  if (done) return;
  done = true;
  StartWebEngine();
  toolkit::RegisterControlType(kClassName, [] { return std::make_unique<CWkeWebkitUI>(); });
}

CWkeWebkitUI::CWkeWebkitUI() : toolkit::Control(kClassName), host_(CreateWebViewHost(this)) {}

CWkeWebkitUI::~CWkeWebkitUI() {
  OnDetach();
}

void CWkeWebkitUI::SetPos(const toolkit::Rect& rect) {
  // The window keeps its native children over their controls' rectangles.
  toolkit::Control::SetPos(rect);
}

void CWkeWebkitUI::OnAttach(toolkit::ControlHost& host) {
  toolkit::Control::OnAttach(host);
  host_->SetName(Name());
  window_ = dynamic_cast<toolkit::SkinWindow*>(&host);
  if (window_) host_->AddToWindow(*window_, *this);
}

void CWkeWebkitUI::OnDetach() {
  if (window_) host_->RemoveFromWindow(*window_);
  window_ = nullptr;
  toolkit::Control::OnDetach();
}
