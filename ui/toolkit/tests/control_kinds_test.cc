// Each element name makes its kind, and each kind applies the attributes of
// every kind it builds on; a name no kind along the way knows stays a custom
// attribute, as the web view's URL does.
#include "ui/toolkit/control_kinds.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/toolkit/controls.h"

namespace toolkit {
namespace {

struct Case {
  const char* element;
  const char* attribute;
  const char* value;
  std::function<bool(Control&)> applied;
};

template <class Kind>
std::function<bool(Control&)> As(std::function<bool(Kind&)> check) {
  return [check](Control& control) {
    auto* kind = toolkit::As<Kind>(&control);
    return kind && check(*kind);
  };
}

TEST(ControlKindsTest, EachKindAppliesItsOwnAndItsBaseKindsAttributes) {
  const Case cases[] = {
      {"Container", "width", "40", [](Control& c) { return c.FixedWidth() == 40; }},
      {"Combo", "bkimage", "a\\b.png", [](Control& c) { return c.BkImage()->file == "a/b.png"; }},
      {"Label", "textcolor", "#FF010203",
       As<Label>([](Label& l) { return l.TextColor() == 0xFF010203u; })},
      {"Label", "align", "right",
       As<Label>([](Label& l) { return l.Align() == TextAlign::kRight; })},
      {"Button", "font", "3", As<Button>([](Button& b) { return b.Fonts().normal == 3; })},
      {"Button", "hotimage", "h.png",
       As<Button>([](Button& b) { return b.Images().hot->file == "h.png"; })},
      {"Option", "selectedimage", "s.png",
       As<Option>([](Option& o) { return o.Images().selected->file == "s.png"; })},
      {"Option", "group", "g", As<Option>([](Option& o) { return o.Group() == "g"; })},
      {"Progress", "foreimage", "f.png",
       As<Progress>([](Progress& p) { return p.ForeImage()->file == "f.png"; })},
      {"Progress", "hor", "false", As<Progress>([](Progress& p) { return !p.IsHorizontal(); })},
      {"Progress", "text", "37%", As<Progress>([](Progress& p) { return p.Text() == "37%"; })},
      {"Edit", "nativebkcolor", "#FF000000",
       As<Edit>([](Edit& e) { return e.NativeBkColor() == 0xFF000000u; })},
      {"Combo", "itemhotbkcolor", "#FF0000FF",
       As<Combo>([](Combo& c) { return c.ItemColors().itemHotBk == 0xFF0000FFu; })},
      {"Combo", "itemfont", "2", As<Combo>([](Combo& c) { return c.Style().fonts.item == 2; })},
      {"Combo", "dropboxsize", "0,90",
       As<Combo>([](Combo& c) { return c.DropBoxSize().cy == 90; })},
      {"TabLayout", "selectedid", "1", As<TabLayout>([](TabLayout& t) { return t.CurSel() == 1; })},
      // What a kind does not own is kept as written.
      {"Container", "text", "x", [](Control& c) { return c.GetCustomAttribute("text") == "x"; }},
      {"Label", "selectedid", "1",
       [](Control& c) { return c.GetCustomAttribute("selectedid") == "1"; }},
      {"Button", "foreimage", "f.png",
       [](Control& c) { return c.GetCustomAttribute("foreimage") == "f.png"; }},
  };
  for (const Case& c : cases) {
    auto control = CreateBuiltInControl(c.element);
    ASSERT_TRUE(control) << c.element;
    EXPECT_EQ(control->ClassName(), c.element);
    control->SetAttribute(c.attribute, c.value);
    EXPECT_TRUE(c.applied(*control)) << c.element << " " << c.attribute;
  }
}

TEST(ControlKindsTest, OnlyTheLayoutLanguagesOwnNamesAreBuiltIn) {
  EXPECT_EQ(CreateBuiltInControl("VerticalLayout")->Kind(), ControlKind::kVerticalLayout);
  EXPECT_EQ(CreateBuiltInControl("Control")->Kind(), ControlKind::kControl);
  EXPECT_FALSE(CreateBuiltInControl("WkeWebkitUI"));
  EXPECT_FALSE(CreateBuiltInControl("button"));  // names are case-sensitive
}

}  // namespace
}  // namespace toolkit
