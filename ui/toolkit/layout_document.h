// A window's layout: the Window element's settings, its fonts and the control
// tree built from the XML. Loading needs no display; the window host shows it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/core/outcome.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/geometry.h"

namespace toolkit {

struct LayoutFont {
  std::string face;  // as the layout names it; fontconfig substitutes
  int size = 12;     // character height in pixels at 96 dpi
  bool bold = false;
  bool italic = false;
  bool operator==(const LayoutFont&) const = default;
};

// Attributes of the Window element.
struct WindowSettings {
  Size size;                 // initial client size
  Rect caption;              // drag area, see CaptionRect
  Size roundCorner;          // corner rounding (width, height)
  bool transparent = false;  // bktrans: only what the layout paints is shown
  bool showDirty = false;    // kept; has no visible effect here
};

// The deepest nesting of controls a layout may have; the windows need fewer
// than ten levels.
inline constexpr int kMaxLayoutDepth = 256;

class LayoutDocument {
 public:
  // Builds a document from layout XML, or says why it cannot.
  static Result<std::unique_ptr<LayoutDocument>> Parse(std::string_view xml);

  const WindowSettings& Window() const { return window_; }
  const std::map<int, LayoutFont>& FontTable() const { return fonts_; }
  // The font with the id, or the default font for -1 and unknown ids.
  LayoutFont Font(int id) const;
  Control* Root() const { return root_.get(); }
  // Control by name anywhere in the tree (including unshown pages); null if none.
  Control* FindControl(std::string_view name) const;
  // The same as one kind (Label, Edit, ...); null when it is another kind.
  template <class Kind>
  Kind* FindControl(std::string_view name) const {
    return As<Kind>(FindControl(name));
  }

  // Places every control for a window client area of the given size; the root
  // fills it whatever its own size attributes say.
  void Place(Size client);
  Size PlacedSize() const { return placed_; }

  // The topmost shown control under a window point that takes the pointer
  // (mouse="false" containers are passed through); null outside the tree.
  Control* ControlAt(int x, int y) const;
  // The caption drag area in window coordinates for the placed size.
  Rect CaptionRect() const;
  // True when a press at the point drags the window: inside the caption area
  // and neither the control under the pointer nor any control above it takes
  // presses itself.
  bool IsDragPoint(int x, int y) const;

 private:
  WindowSettings window_;
  std::map<int, LayoutFont> fonts_;
  std::unique_ptr<Control> root_;
  Size placed_;
};

}  // namespace toolkit
