#include "ui/toolkit/control.h"

#include <algorithm>

#include "ui/toolkit/attribute_table.h"

namespace toolkit {

Control::Control(std::string className, ControlKind kind)
    : className_(std::move(className)), kind_(kind) {}

Control::~Control() {
  // Children go first so that a custom child can still reach its parent.
  while (!children_.empty()) children_.pop_back();
}

// ---- attributes ----

void Control::SetAttribute(std::string_view name, std::string_view value) {
  using Self = Control;
  static constexpr auto kTable = std::to_array<AttributeSetter<Self>>({
      {"name", [](Self& c, std::string_view v) { c.name_ = std::string(v); }},
      {"visible",
       [](Self& c, std::string_view v) {
         if (auto b = ParseBool(v)) c.SetVisible(*b);
       }},
      {"enabled",
       [](Self& c, std::string_view v) {
         if (auto b = ParseBool(v)) c.SetEnabled(*b);
       }},
      {"float",
       [](Self& c, std::string_view v) {
         if (auto b = ParseBool(v)) c.float_ = *b;
       }},
      {"pos",
       [](Self& c, std::string_view v) {
         if (auto r = ParseRect(v)) c.floatPos_ = *r;
       }},
      {"width",
       [](Self& c, std::string_view v) {
         if (auto n = ParseInt(v)) c.fixedWidth_ = std::max(0, *n);
       }},
      {"height",
       [](Self& c, std::string_view v) {
         if (auto n = ParseInt(v)) c.fixedHeight_ = std::max(0, *n);
       }},
      {"padding",
       [](Self& c, std::string_view v) {
         if (auto r = ParseRect(v)) c.padding_ = *r;
       }},
      {"mouse",
       [](Self& c, std::string_view v) {
         if (auto b = ParseBool(v)) c.mouseEnabled_ = *b;
       }},
      {"bkcolor",
       [](Self& c, std::string_view v) {
         if (auto color = ParseColor(v)) c.bkColor_ = color;
       }},
      {"bordercolor",
       [](Self& c, std::string_view v) {
         if (auto color = ParseColor(v)) c.borderColor_ = color;
       }},
      {"bordersize",
       [](Self& c, std::string_view v) {
         if (auto n = ParseInt(v)) c.borderSize_ = std::max(0, *n);
       }},
      {"bkimage", [](Self& c, std::string_view v) { c.SetBkImage(v); }},
  });
  if (ApplyAttribute(kTable, *this, name, value)) return;
  for (auto& [key, stored] : custom_) {
    if (key == name) {
      stored = std::string(value);
      return;
    }
  }
  custom_.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> Control::GetCustomAttribute(std::string_view name) const {
  for (const auto& [key, value] : custom_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// ---- tree ----

Control* Control::Add(std::unique_ptr<Control> child) {
  if (!child) return nullptr;
  Control* added = child.get();
  added->parent_ = this;
  children_.push_back(std::move(child));
  ChildAdded();
  if (host_) {
    added->AttachTree(host_);
    host_->LayoutChanged();
  }
  return added;
}

std::unique_ptr<Control> Control::Remove(Control* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Control> removed = std::move(*it);
  children_.erase(it);
  ControlHost* host = host_;
  removed->DetachTree();
  removed->parent_ = nullptr;
  if (host) host->LayoutChanged();
  return removed;
}

Control* Control::Find(std::string_view name) {
  if (!name.empty() && name_ == name) return this;
  for (auto& child : children_) {
    if (Control* found = child->Find(name)) return found;
  }
  return nullptr;
}

bool Control::ShowsChild(const Control&) const {
  return true;
}

void Control::AttachTree(ControlHost* host) {
  host_ = host;
  for (auto& child : children_) child->AttachTree(host);
  if (host) OnAttach(*host);
}

void Control::DetachTree() {
  for (auto& child : children_) child->DetachTree();
  if (host_) {
    OnDetach();
    host_->ControlDetached(*this);
  }
  host_ = nullptr;
}

// ---- placement and state ----

void Control::SetPos(const Rect& rect) {
  if (rect == pos_) return;
  pos_ = rect;
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  NeedLayout();
}

bool Control::IsShown() const {
  if (!visible_) return false;
  const Control* child = this;
  for (const Control* parent = parent_; parent; child = parent, parent = parent->parent_) {
    if (!parent->visible_ || !parent->ShowsChild(*child)) return false;
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) state_ &= ~(kStateHot | kStatePushed);
  Changed();
}

void Control::SetState(unsigned bits) {
  if (state_ == bits) return;
  state_ = bits;
  Invalidate();
}

void Control::SetBkImage(std::string_view image) {
  bkImage_ = ParseImage(image);
  Invalidate();
}

// ---- hooks ----

void Control::OnAttach(ControlHost&) {}
void Control::OnDetach() {}
void Control::PaintCustom(cairo_t*) {}

void Control::Invalidate() {
  if (host_) host_->InvalidateControl(*this);
}

void Control::NeedLayout() {
  if (host_) host_->LayoutChanged();
}

void Control::Changed() {
  if (host_) host_->ControlChanged(*this);
}

}  // namespace toolkit
