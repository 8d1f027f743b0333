// One control of a skinned window: what the layout said about it (kind,
// name, placement, texts, colours, images, fonts, custom attributes) and its
// live state (rectangle, visibility, enabled, hot/pushed, selection, value).
//
// A control tree is plain data until it is shown: it can be built from a
// layout, placed and inspected with no display at all. A live window attaches
// itself as the tree's ControlHost; from then on every change a window's logic
// makes (text, images, selection, page, visibility) reaches the host, which
// repaints and re-places its native children.
//
// Custom control types (the web view) derive from Control, register a factory
// under their class name (control_factory.h) and override the hooks at the end.
// Texts are UTF-8; the wide overloads convert for callers that hold UTF-16/32.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/values.h"

// cairo's own names, declared here so that callers need not include cairo.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
typedef struct _cairo cairo_t;

namespace toolkit {

class ControlHost;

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
  kCustom,  // a registered custom type (see control_factory.h)
};

// Horizontal text alignment; text is always vertically centred on one line.
enum class TextAlign { kLeft, kCenter, kRight };

// Interaction state the window host keeps up to date.
enum ControlStateBits : unsigned {
  kStateHot = 1u << 0,     // pointer over it
  kStatePushed = 1u << 1,  // left button pressed on it and still held
  kStateFocused = 1u << 2,
};

// The images a control may show; each is optional.
struct ControlImages {
  std::optional<ImageRef> background;  // bkimage
  std::optional<ImageRef> normal;
  std::optional<ImageRef> hot;
  std::optional<ImageRef> pushed;
  std::optional<ImageRef> disabled;
  std::optional<ImageRef> selected;
  std::optional<ImageRef> fore;  // progress fill
};

// Fonts by id of the layout's Font elements; -1 = the default font.
struct ControlFonts {
  int normal = -1;
  int hot = -1;
  int pushed = -1;
  int selected = -1;
  int item = -1;  // combo list items
};

// Colours of a combo box's list, by item state.
struct ComboColors {
  std::optional<Argb> itemText, itemSelectedText, itemSelectedBk, itemHotText, itemHotBk,
      itemDisabledText, itemDisabledBk;
};

class Control {
 public:
  // className is the layout element name ("Button", "Option", ...); unknown
  // names make a kCustom control.
  explicit Control(std::string className);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // ---- identity ----
  const std::string& ClassName() const { return className_; }
  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // This control when name is its class name or the name of a class it
  // derives from in the layout language ("Container" for layouts, "Label" for
  // buttons, ...); null otherwise. Custom types extend this.
  virtual void* GetInterface(std::string_view name);

  // ---- attributes ----
  // Applies one layout attribute; unknown ones are kept as custom attributes.
  virtual void SetAttribute(std::string_view name, std::string_view value);
  // A custom attribute as written in the layout (e.g. "URL" of _WEB_).
  std::optional<std::string> GetCustomAttribute(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& CustomAttributes() const {
    return custom_;
  }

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
  bool TakesPress() const;

  // ---- text ----
  const std::string& Text() const { return text_; }
  std::wstring TextW() const;
  void SetText(std::string_view utf8);
  void SetText(std::wstring_view text);
  void SetText(const char* utf8) { SetText(std::string_view(utf8 ? utf8 : "")); }
  void SetText(const wchar_t* text) { SetText(std::wstring_view(text ? text : L"")); }
  TextAlign Align() const { return align_; }
  void SetAlign(TextAlign align);
  const Rect& TextPadding() const { return textPadding_; }
  std::optional<Argb> TextColor() const { return textColor_; }
  std::optional<Argb> DisabledTextColor() const { return disabledTextColor_; }
  std::optional<Argb> BkColor() const { return bkColor_; }
  std::optional<Argb> BorderColor() const { return borderColor_; }
  int BorderSize() const { return borderSize_; }
  const ControlFonts& Fonts() const { return fonts_; }
  void SetFont(int id);
  void SetHotFont(int id);
  void SetPushedFont(int id);
  void SetSelectedFont(int id);

  // ---- images ----
  const ControlImages& Images() const { return images_; }
  // Image setters take the layout's notation (plain path or option form).
  void SetBkImage(std::string_view image);
  void SetNormalImage(std::string_view image);
  void SetHotImage(std::string_view image);
  void SetPushedImage(std::string_view image);
  void SetDisabledImage(std::string_view image);
  void SetSelectedImage(std::string_view image);
  void SetForeImage(std::string_view image);
  // The image to show as the face of a button or option in its present state.
  const std::optional<ImageRef>& FaceImage() const;

  // ---- option ----
  const std::string& Group() const { return group_; }
  bool IsSelected() const { return selected_; }
  // Selecting an option clears every other option of its group in the same
  // tree; an option that is part of a group cannot be cleared directly, so a
  // group always keeps exactly one selected once one is.
  void Selected(bool selected);

  // ---- tab layout and combo box ----
  // Selected page of a tab layout or selected item of a combo box; -1 for none.
  int CurSel() const { return curSel_; }
  bool SelectItem(int index);
  int Count() const;  // pages of a tab layout or items of a combo box

  // ---- combo box ----
  void AddItem(std::string_view utf8);
  void AddItem(std::wstring_view text);
  void RemoveAllItems();
  const std::vector<std::string>& Items() const { return items_; }
  const ComboColors& ItemColors() const { return itemColors_; }
  Size DropBoxSize() const { return dropBoxSize_; }

  // ---- progress bar ----
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Value() const { return value_; }
  void SetMinValue(int value);
  void SetMaxValue(int value);
  // Values outside min..max are ignored, as the window logic expects.
  void SetValue(int value);
  bool IsHorizontal() const { return horizontal_; }
  bool IsStretchFore() const { return stretchFore_; }

  // ---- edit ----
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  std::optional<Argb> NativeBkColor() const { return nativeBkColor_; }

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

 private:
  bool SetImageAttribute(std::string_view name, std::string_view value);
  void ClearGroupExcept(Control& root);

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

  std::string text_;
  TextAlign align_;
  Rect textPadding_;
  std::optional<Argb> textColor_, disabledTextColor_, bkColor_, borderColor_, nativeBkColor_;
  int borderSize_ = 0;
  ControlFonts fonts_;
  ControlImages images_;

  std::string group_;
  bool selected_ = false;
  int curSel_ = -1;
  std::vector<std::string> items_;
  ComboColors itemColors_;
  Size dropBoxSize_{0, 150};

  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  bool horizontal_ = true;
  bool stretchFore_ = true;
  bool readOnly_ = false;
};

// What a live window offers its control tree.
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  virtual void InvalidateControl(Control& control) = 0;
  virtual void LayoutChanged() = 0;
  virtual void ControlChanged(Control& control) = 0;
  virtual void ControlDetached(Control& control) = 0;
};

}  // namespace toolkit
