// What a skinned window does the same way on every platform: loading its
// layout, the failure box, finding controls and dispatching clicks.
#include "ui/toolkit/skin_window.h"

#include <cstdio>
#include <cstdlib>

#include "ui/toolkit/message_box.h"
#include "ui/toolkit/missing_control.h"
#include "ui/toolkit/skin_resources.h"

namespace toolkit {
namespace {

[[noreturn]] void FailLayout(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "toolkit: cannot load layout %s: %s\n", file.c_str(), why.c_str());
  MessageBox(nullptr, "加载资源文件失败：" + file, "Duilib", MessageIcon::kError,
             MessageButtons::kOk);
  std::exit(1);
}

}  // namespace

bool SkinWindow::Create(SkinWindow* owner, std::string_view title) {
  if (IsWindow()) return false;
  owner_ = owner;
  std::string file = GetSkinFile();
  auto bytes = SkinResources::Instance().Read(file);
  if (!bytes) FailLayout(file, bytes.outcome().message());
  auto document = LayoutDocument::Parse(*bytes);
  if (!document) FailLayout(file, document.outcome().message());
  document_ = std::move(*document);
  link_ = detail::MakeWindowLink();
  if (!BuildWindow(title)) return false;
  InitWindow();
  return IsWindow();
}

bool SkinWindow::LoadLayout() {
  if (IsWindow() || document_) return false;
  auto bytes = SkinResources::Instance().Read(GetSkinFile());
  if (!bytes) return false;
  auto document = LayoutDocument::Parse(*bytes);
  if (!document) return false;
  document_ = std::move(*document);
  Size size = document_->Window().size;
  document_->Place(size);
  InitWindow();
  return true;
}

void SkinWindow::Notify(const Notification& notification) {
  if (notification.type == "click" && notification.sender) {
    clicks_.Dispatch(notification.sender->Name());
  }
}

Control* SkinWindow::FindControl(std::string_view name) const {
  if (!document_) return nullptr;
  Control* control = document_->FindControl(name);
  if (!control) ReportMissingControl(GetSkinFile(), name);
  return control;
}

void SkinWindow::ReportWrongKind(std::string_view name) const {
  ReportMissingControl(GetSkinFile(), std::string(name) + " (another kind)");
}

bool SkinWindow::HasControl(std::string_view name) const {
  return document_ && document_->FindControl(name);
}

}  // namespace toolkit
