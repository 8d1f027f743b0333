#include "ui/toolkit/layout_document.h"

#include <pugixml.hpp>

#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/control_kinds.h"
#include "ui/toolkit/layout_placement.h"

namespace toolkit {
namespace {

constexpr const char* kDefaultFace = "微软雅黑";
constexpr int kDefaultFontSize = 12;

std::unique_ptr<Control> BuildControl(const pugi::xml_node& node) {
  std::string className = node.name();
  std::unique_ptr<Control> control = CreateRegisteredControl(className);
  if (!control) control = CreateBuiltInControl(className);
  if (!control) control = std::make_unique<Control>(className);
  for (const auto& attribute : node.attributes()) {
    control->SetAttribute(attribute.name(), attribute.value());
  }
  for (const auto& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    control->Add(BuildControl(child));
  }
  return control;
}

// Whether the elements under node nest deeper than limit levels, found without
// recursion: the XML comes from a file anyone in the account can replace.
bool NestsDeeperThan(const pugi::xml_node& node, int limit) {
  int depth = 0;  // elements around current, below node
  pugi::xml_node current = node.first_child();
  while (current && current != node) {
    if (current.type() == pugi::node_element) {
      if (depth + 1 > limit) return true;
      if (current.first_child()) {
        ++depth;
        current = current.first_child();
        continue;
      }
    }
    while (current != node && !current.next_sibling()) {
      current = current.parent();
      if (current != node) --depth;
    }
    if (current != node) current = current.next_sibling();
  }
  return false;
}

// mouse="false" makes a control transparent to the pointer but not its children.
Control* TopmostAt(Control& control, int x, int y) {
  if (!control.IsVisible() || !control.Pos().Contains(x, y)) return nullptr;
  const auto& children = control.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!control.ShowsChild(**it)) continue;
    if (Control* hit = TopmostAt(**it, x, y)) return hit;
  }
  return control.IsMouseEnabled() ? &control : nullptr;
}

}  // namespace

Result<std::unique_ptr<LayoutDocument>> LayoutDocument::Parse(std::string_view xml) {
  pugi::xml_document xmlDoc;
  auto result = xmlDoc.load_buffer(xml.data(), xml.size());
  if (!result) return Outcome::Error(std::string("bad XML: ") + result.description());
  pugi::xml_node windowNode = xmlDoc.child("Window");
  if (!windowNode) return Outcome::Error("no Window element");
  if (NestsDeeperThan(windowNode, kMaxLayoutDepth))
    return Outcome::Error("controls nested more than " + std::to_string(kMaxLayoutDepth) +
                          " levels deep");
  auto doc = std::make_unique<LayoutDocument>();
  WindowSettings& window = doc->window_;
  if (auto size = ParseSize(windowNode.attribute("size").value())) window.size = *size;
  if (auto caption = ParseRect(windowNode.attribute("caption").value())) window.caption = *caption;
  if (auto corner = ParseSize(windowNode.attribute("roundcorner").value())) {
    window.roundCorner = *corner;
  }
  window.transparent = ParseBool(windowNode.attribute("bktrans").value()).value_or(false);
  window.showDirty = ParseBool(windowNode.attribute("showdirty").value()).value_or(false);

  for (const auto& child : windowNode.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view name = child.name();
    if (name == "Font") {
      LayoutFont font;
      font.face = child.attribute("name").as_string(kDefaultFace);
      font.size = child.attribute("size").as_int(kDefaultFontSize);
      font.bold = ParseBool(child.attribute("bold").value()).value_or(false);
      font.italic = ParseBool(child.attribute("italic").value()).value_or(false);
      doc->fonts_[child.attribute("id").as_int(static_cast<int>(doc->fonts_.size()))] = font;
    } else if (name == "Image" || name == "Default" || name == "Include") {
      continue;  // resource declarations the windows do not use
    } else if (!doc->root_) {
      doc->root_ = BuildControl(child);
    }
  }
  if (!doc->root_) return Outcome::Error("no root control");
  return doc;
}

LayoutFont LayoutDocument::Font(int id) const {
  auto it = fonts_.find(id);
  if (it != fonts_.end()) return it->second;
  return LayoutFont{kDefaultFace, kDefaultFontSize, false, false};
}

Control* LayoutDocument::FindControl(std::string_view name) const {
  if (!root_ || name.empty()) return nullptr;
  return root_->Find(name);
}

void LayoutDocument::Place(Size client) {
  placed_ = client;
  if (root_) PlaceControl(*root_, Rect{0, 0, client.cx, client.cy});
}

Control* LayoutDocument::ControlAt(int x, int y) const {
  return root_ ? TopmostAt(*root_, x, y) : nullptr;
}

Rect LayoutDocument::CaptionRect() const {
  const Rect& c = window_.caption;
  int bottom = c.bottom < 0 ? placed_.cy : c.bottom;
  return Rect{c.left, c.top, placed_.cx - c.right, bottom};
}

bool LayoutDocument::IsDragPoint(int x, int y) const {
  if (!CaptionRect().Contains(x, y)) return false;
  for (Control* c = ControlAt(x, y); c; c = c->Parent()) {
    if (c->TakesPress()) return false;
  }
  return true;
}

}  // namespace toolkit
