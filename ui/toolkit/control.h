// What every control of a skinned window has: its kind and name, custom
// attributes, placement, visibility and interaction state, a background and a
// border, and its children. What a kind shows and does on top of that lives
// in the kind's own class (label.h, button.h, option.h, progress.h, edit.h,
// container.h, tab_layout.h, combo.h).
//
// A control tree is plain data until it is shown: it can be built from a
// layout, placed and inspected with no display at all. A live window attaches
// itself as the tree's ControlHost; from then on every change a window's logic
// makes (text, images, selection, page, visibility) reaches the host, which
// repaints and re-places its native children.
//
// Custom control types (the web view) derive from Control, register a factory
// under their class name (control_factory.h) and override the hooks at the end.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/toolkit/control_host.h"
#include "ui/toolkit/geometry.h"
#include "ui/toolkit/values.h"

// cairo's own names, declared here so that callers need not include cairo.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
typedef struct _cairo cairo_t;

namespace toolkit {

enum class ControlKind {
  kContainer,         // "Container": non-floating children get its whole area
  kVerticalLayout,    // stacks children from the top
  kHorizontalLayout,  // stacks children from the left
  kTabLayout,         // one child page shown at a time
  kControl,           // "Control": a bare picture
  kLabel,
  kButton,
  kOption,
  kEdit,
  kProgress,
  kCombo,
  kCustom,  // a registered custom type (see control_factory.h) or an unknown element
};

// Interaction state the window host keeps up to date.
enum ControlStateBits : unsigned {
  kStateHot = 1u << 0,     // pointer over it
  kStatePushed = 1u << 1,  // left button pressed on it and still held
  kStateFocused = 1u << 2,
};

class Control {
 public:
  // className is the layout element name; a custom type passes its own.
  explicit Control(std::string className, ControlKind kind = ControlKind::kCustom);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // ---- identity ----
  const std::string& ClassName() const { return className_; }
  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // ---- attributes ----
  // Applies one layout attribute through the kind's table; names no table
  // knows are kept as custom attributes.
  virtual void SetAttribute(std::string_view name, std::string_view value);
  // A custom attribute as written in the layout (e.g. "URL" of _WEB_).
  std::optional<std::string> GetCustomAttribute(std::string_view name) const;

  // ---- tree ----
  Control* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<Control>>& Children() const { return children_; }
  // Appends a child; when the tree is live the child is attached at once and
  // the window re-placed, so a custom control starts working immediately.
  Control* Add(std::unique_ptr<Control> child);
  // Detaches and hands back a child (null when it is not one of ours).
  std::unique_ptr<Control> Remove(Control* child);
  // This control or the first descendant with the name (depth first).
  Control* Find(std::string_view name);
  // Whether the child is on show when this control is (all but one page of a
  // tab layout are not).
  virtual bool ShowsChild(const Control& child) const;
  ControlHost* Host() const { return host_; }

  // ---- placement (see layout_placement.h) ----
  bool IsFloat() const { return float_; }
  const Rect& FloatPos() const { return floatPos_; }
  int FixedWidth() const { return fixedWidth_; }    // 0: not fixed
  int FixedHeight() const { return fixedHeight_; }  // 0: not fixed
  const Rect& Padding() const { return padding_; }  // outer margin in a stacking layout
  // False when the layout says mouse="false": the control itself ignores the
  // pointer; its children still get it.
  bool IsMouseEnabled() const { return mouseEnabled_; }
  // Rectangle in window coordinates, as last placed.
  const Rect& Pos() const { return pos_; }
  // Called by the placement; custom types override to follow their area.
  virtual void SetPos(const Rect& rect);

  // ---- visibility and state ----
  bool IsVisible() const { return visible_; }  // own flag
  void SetVisible(bool visible);
  // Visible itself, every ancestor visible, and on the selected page of every
  // tab layout above it: what the window actually shows.
  bool IsShown() const;
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned State() const { return state_; }
  void SetState(unsigned bits);  // the window host's business
  // Whether a press here is taken by the control (buttons, options, edits,
  // combos, progress bars, custom types) rather than dragging the window.
  virtual bool TakesPress() const { return kind_ == ControlKind::kCustom; }

  // ---- background and border ----
  std::optional<Argb> BkColor() const { return bkColor_; }
  const std::optional<ImageRef>& BkImage() const { return bkImage_; }
  // Takes the layout's notation (plain path or option form).
  void SetBkImage(std::string_view image);
  std::optional<Argb> BorderColor() const { return borderColor_; }
  int BorderSize() const { return borderSize_; }

  // ---- hooks for custom types and the host ----
  // The tree joined a live window (or this control joined a live tree).
  virtual void OnAttach(ControlHost& host);
  // The live window is going away or the control left the tree; native
  // resources bound to the window must be let go here.
  virtual void OnDetach();
  // Paints what the generic painter does not know; called after the
  // background, images and border. cr is in window coordinates.
  virtual void PaintCustom(cairo_t* cr);

  // Host attachment of a whole subtree (window host only).
  void AttachTree(ControlHost* host);
  void DetachTree();

 protected:
  // Tells the host that this control needs repainting / the window needs re-placing.
  void Invalidate();
  void NeedLayout();
  void Changed();  // text, enabled, read-only, items: natives re-sync
  // A child joined; a tab layout shows its first page from then on.
  virtual void ChildAdded() {}

 private:
  std::string className_;
  ControlKind kind_;
  std::string name_;
  Control* parent_ = nullptr;
  ControlHost* host_ = nullptr;
  std::vector<std::unique_ptr<Control>> children_;
  std::vector<std::pair<std::string, std::string>> custom_;

  bool float_ = false;
  Rect floatPos_;
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  Rect padding_;
  bool mouseEnabled_ = true;
  Rect pos_;

  bool visible_ = true;
  bool enabled_ = true;
  unsigned state_ = 0;

  std::optional<Argb> bkColor_, borderColor_;
  std::optional<ImageRef> bkImage_;
  int borderSize_ = 0;
};

// The control as one kind, or null when it is another (or null itself).
template <class Kind>
Kind* As(Control* control) {
  return dynamic_cast<Kind*>(control);
}
template <class Kind>
const Kind* As(const Control* control) {
  return dynamic_cast<const Kind*>(control);
}

}  // namespace toolkit
