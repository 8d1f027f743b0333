// What a skinned window does the same way on every platform: loading its
// layout, the failure box, finding controls, dispatching clicks, centring,
// the modal run and the close request.
#include "ui/toolkit/skin_window.h"

#include <algorithm>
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
  // A layout without a window size takes its root's fixed size.
  Size size = document_->Window().size;
  if (size.cx <= 0 || size.cy <= 0) {
    size = {std::max(1, document_->Root()->FixedWidth()),
            std::max(1, document_->Root()->FixedHeight())};
  }
  document_->Place(size);
  if (!BuildWindow(title, size)) return false;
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

int SkinWindow::ModalResult() const {
  return modalResult_;
}

void SkinWindow::CenterWindow() {
  if (!IsWindow()) return;
  Size size = document_->PlacedSize();
  Rect area = WorkArea();
  int cx = area.left + area.Width() / 2;
  int cy = area.top + area.Height() / 2;
  if (owner_ && owner_->IsWindow()) {
    Rect owner = owner_->WindowRect();
    cx = owner.left + owner.Width() / 2;
    cy = owner.top + owner.Height() / 2;
  }
  int x = cx - size.cx / 2;
  int y = cy - size.cy / 2;
  if (area.Width() > 0 && area.Height() > 0) {
    x = std::max(area.left, std::min(x, area.right - size.cx));
    y = std::max(area.top, std::min(y, area.bottom - size.cy));
  }
  MoveWindow(x, y);
}

int SkinWindow::ShowModal() {
  if (!IsWindow()) return modalResult_;
  SkinWindow* owner = owner_;
  WindowHandle ownerHandle = owner ? owner->Handle() : WindowHandle();
  ShowWindow(true, true);
  if (owner) owner->EnableWindow(false);
  RunModal();
  // The window object may be gone only if it was not run modally; a modal one
  // is deleted by whoever ran it, after this returns.
  int result = modalResult_;
  if (owner && ownerHandle.IsAlive()) owner->Reactivate();
  return result;
}

void SkinWindow::Close(int result) {
  if (!IsWindow()) {
    modalResult_ = result;
    return;
  }
  // A posted request, like the close message it stands for: handlers that
  // close their own window finish before it goes. The owner is enabled before
  // the window goes, or Windows would activate another program's window.
  Handle().Post([this, result] {
    modalResult_ = result;
    if (owner_ && owner_->IsWindow()) owner_->Reactivate();
    DestroyWindow();
  });
}

void SkinWindow::Reactivate() {
  EnableWindow(true);
  BringToFront();
}

void SkinWindow::AfterNextPaint(std::function<void()> task) {
  if (!IsWindow()) {
    task();
    return;
  }
  QueueAfterPaint(std::move(task));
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
