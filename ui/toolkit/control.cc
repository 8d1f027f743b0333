#include "ui/toolkit/control.h"

#include <algorithm>
#include <array>

#include "base/core/text.h"

namespace toolkit {
namespace {

struct KindName {
  std::string_view name;
  ControlKind kind;
};
constexpr std::array<KindName, 11> kKinds = {{
    {"Container", ControlKind::kContainer},
    {"VerticalLayout", ControlKind::kVerticalLayout},
    {"HorizontalLayout", ControlKind::kHorizontalLayout},
    {"TabLayout", ControlKind::kTabLayout},
    {"Control", ControlKind::kControl},
    {"Label", ControlKind::kLabel},
    {"Button", ControlKind::kButton},
    {"Option", ControlKind::kOption},
    {"Edit", ControlKind::kEdit},
    {"Progress", ControlKind::kProgress},
    {"Combo", ControlKind::kCombo},
}};

ControlKind KindOf(std::string_view className) {
  for (const auto& entry : kKinds) {
    if (entry.name == className) return entry.kind;
  }
  return ControlKind::kCustom;
}

// The class names a kind answers to, most derived first.
std::vector<std::string_view> Lineage(ControlKind kind) {
  switch (kind) {
    case ControlKind::kContainer:
      return {"Container", "Control"};
    case ControlKind::kVerticalLayout:
      return {"VerticalLayout", "Container", "Control"};
    case ControlKind::kHorizontalLayout:
      return {"HorizontalLayout", "Container", "Control"};
    case ControlKind::kTabLayout:
      return {"TabLayout", "Container", "Control"};
    case ControlKind::kControl:
      return {"Control"};
    case ControlKind::kLabel:
      return {"Label", "Control"};
    case ControlKind::kButton:
      return {"Button", "Label", "Control"};
    case ControlKind::kOption:
      return {"Option", "Button", "Label", "Control"};
    case ControlKind::kEdit:
      return {"Edit", "Label", "Control"};
    case ControlKind::kProgress:
      return {"Progress", "Label", "Control"};
    case ControlKind::kCombo:
      return {"Combo", "Container", "Control"};
    case ControlKind::kCustom:
      return {"Control"};
  }
  return {};
}

TextAlign DefaultAlign(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kOption ? TextAlign::kCenter
                                                                      : TextAlign::kLeft;
}

void SetIfParsed(std::optional<Argb>& field, std::string_view value) {
  if (auto color = ParseColor(value)) field = color;
}

}  // namespace

Control::Control(std::string className)
    : className_(std::move(className)), kind_(KindOf(className_)), align_(DefaultAlign(kind_)) {}

Control::~Control() {
  // Children go first so that a custom child can still reach its parent.
  while (!children_.empty()) children_.pop_back();
}

void* Control::GetInterface(std::string_view name) {
  if (name == className_) return this;
  for (auto entry : Lineage(kind_)) {
    if (entry == name) return this;
  }
  return nullptr;
}

// ---- attributes ----

bool Control::SetImageAttribute(std::string_view name, std::string_view value) {
  std::optional<ImageRef>* slot = nullptr;
  if (name == "bkimage")
    slot = &images_.background;
  else if (name == "normalimage")
    slot = &images_.normal;
  else if (name == "hotimage")
    slot = &images_.hot;
  else if (name == "pushedimage")
    slot = &images_.pushed;
  else if (name == "disabledimage")
    slot = &images_.disabled;
  else if (name == "selectedimage")
    slot = &images_.selected;
  else if (name == "foreimage")
    slot = &images_.fore;
  if (!slot) return false;
  *slot = ParseImage(value);
  Invalidate();
  return true;
}

void Control::SetAttribute(std::string_view name, std::string_view value) {
  if (SetImageAttribute(name, value)) return;
  if (name == "name") {
    name_ = std::string(value);
  } else if (name == "text") {
    SetText(value);
  } else if (name == "visible") {
    if (auto v = ParseBool(value)) SetVisible(*v);
  } else if (name == "enabled") {
    if (auto v = ParseBool(value)) SetEnabled(*v);
  } else if (name == "float") {
    if (auto v = ParseBool(value)) float_ = *v;
  } else if (name == "pos") {
    if (auto r = ParseRect(value)) floatPos_ = *r;
  } else if (name == "width") {
    if (auto v = ParseInt(value)) fixedWidth_ = std::max(0, *v);
  } else if (name == "height") {
    if (auto v = ParseInt(value)) fixedHeight_ = std::max(0, *v);
  } else if (name == "padding") {
    if (auto r = ParseRect(value)) padding_ = *r;
  } else if (name == "mouse") {
    if (auto v = ParseBool(value)) mouseEnabled_ = *v;
  } else if (name == "textcolor") {
    SetIfParsed(textColor_, value);
  } else if (name == "disabledtextcolor") {
    SetIfParsed(disabledTextColor_, value);
  } else if (name == "bkcolor") {
    SetIfParsed(bkColor_, value);
  } else if (name == "bordercolor") {
    SetIfParsed(borderColor_, value);
  } else if (name == "nativebkcolor") {
    SetIfParsed(nativeBkColor_, value);
  } else if (name == "bordersize") {
    if (auto v = ParseInt(value)) borderSize_ = std::max(0, *v);
  } else if (name == "textpadding") {
    if (auto r = ParseRect(value)) textPadding_ = *r;
  } else if (name == "align") {
    if (value == "center")
      align_ = TextAlign::kCenter;
    else if (value == "right")
      align_ = TextAlign::kRight;
    else if (value == "left")
      align_ = TextAlign::kLeft;
  } else if (name == "font") {
    if (auto v = ParseInt(value)) fonts_.normal = *v;
  } else if (name == "hotfont") {
    if (auto v = ParseInt(value)) fonts_.hot = *v;
  } else if (name == "pushedfont") {
    if (auto v = ParseInt(value)) fonts_.pushed = *v;
  } else if (name == "selectedfont") {
    if (auto v = ParseInt(value)) fonts_.selected = *v;
  } else if (name == "itemfont") {
    if (auto v = ParseInt(value)) fonts_.item = *v;
  } else if (name == "group") {
    group_ = std::string(value);
  } else if (name == "selected") {
    if (auto v = ParseBool(value)) Selected(*v);
  } else if (name == "min") {
    if (auto v = ParseInt(value)) min_ = *v;
  } else if (name == "max") {
    if (auto v = ParseInt(value)) max_ = *v;
  } else if (name == "value") {
    if (auto v = ParseInt(value)) value_ = *v;
  } else if (name == "hor") {
    if (auto v = ParseBool(value)) horizontal_ = *v;
  } else if (name == "isstretchfore") {
    if (auto v = ParseBool(value)) stretchFore_ = *v;
  } else if (name == "readonly") {
    if (auto v = ParseBool(value)) SetReadOnly(*v);
  } else if (name == "itemtextcolor") {
    SetIfParsed(itemColors_.itemText, value);
  } else if (name == "itemselectedtextcolor") {
    SetIfParsed(itemColors_.itemSelectedText, value);
  } else if (name == "itemselectedbkcolor") {
    SetIfParsed(itemColors_.itemSelectedBk, value);
  } else if (name == "itemhottextcolor") {
    SetIfParsed(itemColors_.itemHotText, value);
  } else if (name == "itemhotbkcolor") {
    SetIfParsed(itemColors_.itemHotBk, value);
  } else if (name == "itemdisabledtextcolor") {
    SetIfParsed(itemColors_.itemDisabledText, value);
  } else if (name == "itemdisabledbkcolor") {
    SetIfParsed(itemColors_.itemDisabledBk, value);
  } else if (name == "dropboxsize") {
    if (auto s = ParseSize(value)) dropBoxSize_ = *s;
  } else if (name == "selectedid" && kind_ == ControlKind::kTabLayout) {
    if (auto v = ParseInt(value)) curSel_ = *v;
  } else {
    for (auto& [key, stored] : custom_) {
      if (key == name) {
        stored = std::string(value);
        return;
      }
    }
    custom_.emplace_back(std::string(name), std::string(value));
  }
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
  if (kind_ == ControlKind::kTabLayout && curSel_ < 0) curSel_ = 0;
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
    if (!parent->visible_) return false;
    if (parent->kind_ == ControlKind::kTabLayout) {
      int sel = parent->curSel_;
      if (sel < 0 || sel >= static_cast<int>(parent->children_.size()) ||
          parent->children_[sel].get() != child) {
        return false;
      }
    }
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

bool Control::TakesPress() const {
  switch (kind_) {
    case ControlKind::kButton:
    case ControlKind::kOption:
    case ControlKind::kEdit:
    case ControlKind::kProgress:
    case ControlKind::kCombo:
    case ControlKind::kCustom:
      return true;
    default:
      return false;
  }
}

// ---- text ----

std::wstring Control::TextW() const {
  return Utf8ToWide(text_);
}

void Control::SetText(std::string_view utf8) {
  if (text_ == utf8) return;
  text_ = std::string(utf8);
  Changed();
}

void Control::SetText(std::wstring_view text) {
  SetText(std::string_view(WideToUtf8(text)));
}

void Control::SetAlign(TextAlign align) {
  align_ = align;
  Changed();
}

void Control::SetFont(int id) {
  fonts_.normal = id;
  Changed();
}
void Control::SetHotFont(int id) {
  fonts_.hot = id;
  Invalidate();
}
void Control::SetPushedFont(int id) {
  fonts_.pushed = id;
  Invalidate();
}
void Control::SetSelectedFont(int id) {
  fonts_.selected = id;
  Invalidate();
}

// ---- images ----

void Control::SetBkImage(std::string_view image) {
  SetImageAttribute("bkimage", image);
}
void Control::SetNormalImage(std::string_view image) {
  SetImageAttribute("normalimage", image);
}
void Control::SetHotImage(std::string_view image) {
  SetImageAttribute("hotimage", image);
}
void Control::SetPushedImage(std::string_view image) {
  SetImageAttribute("pushedimage", image);
}
void Control::SetDisabledImage(std::string_view image) {
  SetImageAttribute("disabledimage", image);
}
void Control::SetSelectedImage(std::string_view image) {
  SetImageAttribute("selectedimage", image);
}
void Control::SetForeImage(std::string_view image) {
  SetImageAttribute("foreimage", image);
}

const std::optional<ImageRef>& Control::FaceImage() const {
  if (kind_ == ControlKind::kOption && selected_ && images_.selected) return images_.selected;
  if (!enabled_ && images_.disabled) return images_.disabled;
  if (enabled_ && (state_ & kStatePushed) && images_.pushed) return images_.pushed;
  if (enabled_ && (state_ & (kStateHot | kStatePushed)) && images_.hot) return images_.hot;
  return images_.normal;
}

// ---- option ----

void Control::ClearGroupExcept(Control& node) {
  if (&node != this && node.kind_ == ControlKind::kOption && node.group_ == group_ &&
      node.selected_) {
    node.selected_ = false;
    node.Invalidate();
  }
  for (auto& child : node.children_) ClearGroupExcept(*child);
}

void Control::Selected(bool selected) {
  if (selected_ == selected) return;
  if (!selected && !group_.empty()) return;  // a group always keeps its selection
  selected_ = selected;
  if (selected && !group_.empty()) {
    Control* root = this;
    while (root->parent_) root = root->parent_;
    ClearGroupExcept(*root);
  }
  Invalidate();
}

// ---- tab layout and combo box ----

int Control::Count() const {
  if (kind_ == ControlKind::kCombo) return static_cast<int>(items_.size());
  return static_cast<int>(children_.size());
}

bool Control::SelectItem(int index) {
  if (index < 0 || index >= Count()) return false;
  if (curSel_ == index) return true;
  curSel_ = index;
  if (kind_ == ControlKind::kCombo) {
    text_ = items_[index];
    Changed();
  } else {
    NeedLayout();
  }
  return true;
}

void Control::AddItem(std::string_view utf8) {
  items_.emplace_back(utf8);
  Changed();
}

void Control::AddItem(std::wstring_view text) {
  AddItem(std::string_view(WideToUtf8(text)));
}

void Control::RemoveAllItems() {
  items_.clear();
  curSel_ = -1;
  Changed();
}

// ---- progress ----

void Control::SetMinValue(int value) {
  min_ = value;
  Invalidate();
}

void Control::SetMaxValue(int value) {
  max_ = value;
  Invalidate();
}

void Control::SetValue(int value) {
  if (value < min_ || value > max_ || value == value_) return;
  value_ = value;
  Invalidate();
}

// ---- edit ----

void Control::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  Changed();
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
