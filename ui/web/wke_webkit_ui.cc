/*
 * Sets up the engine and layout type once per process; each control's host view is handed to a
 * skinned window as a native child on attach and taken back on detach, which the destructor also
 * runs.
 */
#include "ui/web/wke_webkit_ui.h"

#include "base/core/text.h"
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

CWkeWebkitUI::CWkeWebkitUI() : toolkit::Control(kClassName), host_(this) {}

CWkeWebkitUI::~CWkeWebkitUI() {
  OnDetach();
}

void* CWkeWebkitUI::GetInterface(std::string_view name) {
  if (name == kInterfaceName) return this;
  return toolkit::Control::GetInterface(name);
}

void CWkeWebkitUI::SetPos(const toolkit::Rect& rect) {
  // The window keeps its native children over their controls' rectangles.
  toolkit::Control::SetPos(rect);
}

void CWkeWebkitUI::OnAttach(toolkit::ControlHost& host) {
  toolkit::Control::OnAttach(host);
  host_.SetName(Utf8ToAnsi(Name()));
  // A host that is no SkinWindow leaves window_ null, so nothing is added here or removed on
  // detach.
  window_ = dynamic_cast<toolkit::SkinWindow*>(&host);
  if (window_) window_->AddNativeChild(*this, GTK_WIDGET(host_.View()));
}

void CWkeWebkitUI::OnDetach() {
  if (window_) window_->RemoveNativeChild(GTK_WIDGET(host_.View()));
  window_ = nullptr;
  toolkit::Control::OnDetach();
}
