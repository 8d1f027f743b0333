#include "ui/toolkit/layout_document.h"

#include <gtest/gtest.h>

#include "ui/toolkit/button.h"
#include "ui/toolkit/control_factory.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/option.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/tab_layout.h"

namespace toolkit {
namespace {

std::unique_ptr<LayoutDocument> MustParse(const char* xml) {
  auto doc = LayoutDocument::Parse(xml);
  EXPECT_TRUE(doc) << doc.outcome().message();
  return doc ? std::move(*doc) : nullptr;
}

constexpr const char* kStacking = R"(<?xml version="1.0" encoding="utf-8" standalone="yes" ?>
<Window size="300,200" caption="0,0,10,50" roundcorner="3,3" bktrans="true" showdirty="true">
  <Font id="0" name="Face A" size="14" bold="true" />
  <Font id="3" name="Face B" size="12" italic="true" />
  <VerticalLayout name="root" width="999" height="10" padding="50,0,0,0">
    <HorizontalLayout name="top" height="40">
      <Container name="left" width="100" />
      <Container name="auto1" />
      <Container name="fixedH" width="30" padding="5,0,5,0" />
      <Container name="auto2" />
    </HorizontalLayout>
    <Container name="gap" height="20" padding="4,10,6,0" />
    <Container name="hidden" height="30" visible="false" />
    <Container name="rest">
      <Label name="inner" />
      <Button name="floater" float="true" pos="10,5,0,0" width="20" height="8" />
      <Button name="bypos" float="true" pos="1,2,11,7" />
    </Container>
  </VerticalLayout>
</Window>)";

TEST(LayoutDocumentTest, PlacesStackedFloatingAndFillingChildren) {
  auto doc = MustParse(kStacking);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Window().size, (Size{300, 200}));
  EXPECT_EQ(doc->Window().roundCorner, (Size{3, 3}));
  EXPECT_TRUE(doc->Window().transparent);
  doc->Place(doc->Window().size);

  struct Row {
    const char* name;
    Rect rect;
  } rows[] = {
      {"root", {0, 0, 300, 200}},  // root ignores its width, height and padding
      {"top", {0, 0, 300, 40}},      {"left", {0, 0, 100, 40}},
      {"auto1", {100, 0, 180, 40}},                              // (300 - 100 - 40) / 2
      {"fixedH", {185, 0, 215, 40}},                             // padding 5 each side
      {"auto2", {220, 0, 300, 40}},  {"gap", {4, 50, 294, 70}},  // top padding 10, sides 4 and 6
      {"rest", {0, 70, 300, 200}},                               // hidden row takes no room
      {"inner", {0, 70, 300, 200}},   // a container's child gets all of it
      {"floater", {10, 75, 30, 83}},  // pos relative to the parent
      {"bypos", {1, 72, 11, 77}},     // size from pos when width/height are absent
  };
  for (const auto& row : rows) {
    Control* c = doc->FindControl(row.name);
    ASSERT_TRUE(c) << row.name;
    EXPECT_EQ(c->Pos(), row.rect) << row.name;
  }
}

TEST(LayoutDocumentTest, FontsByIdWithDefaultForUnknownIds) {
  auto doc = MustParse(kStacking);
  EXPECT_EQ(doc->Font(0), (LayoutFont{"Face A", 14, true, false}));
  EXPECT_EQ(doc->Font(3), (LayoutFont{"Face B", 12, false, true}));
  EXPECT_EQ(doc->Font(7).size, 12);
  EXPECT_EQ(doc->Font(-1).face, doc->Font(7).face);
}

TEST(LayoutDocumentTest, CaptionDragOnlyOverStaticControls) {
  auto doc = MustParse(kStacking);
  doc->Place(doc->Window().size);
  EXPECT_EQ(doc->CaptionRect(), (Rect{0, 0, 290, 50}));
  EXPECT_TRUE(doc->IsDragPoint(50, 20));    // plain container
  EXPECT_FALSE(doc->IsDragPoint(295, 20));  // right of the caption area
  EXPECT_FALSE(doc->IsDragPoint(50, 60));   // below it
  EXPECT_EQ(doc->ControlAt(15, 78), doc->FindControl("floater"));
  EXPECT_EQ(doc->ControlAt(150, 150), doc->FindControl("inner"));
}

TEST(LayoutDocumentTest, MouseFalseContainersPassThePointerThrough) {
  auto doc = MustParse(R"(<Window size="100,100" caption="0,0,0,-1">
    <Container name="root"><Container name="pass" mouse="false">
      <Button name="b" float="true" pos="10,10,0,0" width="10" height="10" />
    </Container></Container></Window>)");
  doc->Place({100, 100});
  EXPECT_EQ(doc->ControlAt(50, 50), doc->FindControl("root"));
  EXPECT_EQ(doc->ControlAt(15, 15), doc->FindControl("b"));
  EXPECT_TRUE(doc->IsDragPoint(50, 99));  // bottom -1: down to the bottom edge
  EXPECT_FALSE(doc->IsDragPoint(15, 15));
}

TEST(LayoutDocumentTest, TabLayoutShowsOnePageStartingWithTheFirst) {
  auto doc = MustParse(R"(<Window size="100,100"><TabLayout name="tabs">
    <Container name="p0"><Button name="b0" /></Container>
    <Container name="p1"><Button name="b1" /></Container>
    <Container name="p2" /></TabLayout></Window>)");
  doc->Place({100, 100});
  auto* tabs = doc->FindControl<TabLayout>("tabs");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->CurSel(), 0);
  EXPECT_EQ(tabs->Count(), 3);
  EXPECT_TRUE(doc->FindControl("b0")->IsShown());
  EXPECT_FALSE(doc->FindControl("b1")->IsShown());
  EXPECT_EQ(doc->ControlAt(5, 5), doc->FindControl("b0"));

  EXPECT_TRUE(tabs->SelectItem(1));
  EXPECT_FALSE(doc->FindControl("b0")->IsShown());
  EXPECT_TRUE(doc->FindControl("b1")->IsShown());
  EXPECT_EQ(doc->ControlAt(5, 5), doc->FindControl("b1"));
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_EQ(tabs->CurSel(), 1);
}

TEST(LayoutDocumentTest, OptionGroupKeepsExactlyOneSelected) {
  auto doc = MustParse(R"(<Window size="100,100"><Container>
    <Option name="a" group="1" selected="true" />
    <Container><Option name="b" group="1" /></Container>
    <Option name="c" group="2" selected="true" /></Container></Window>)");
  auto* a = doc->FindControl<Option>("a");
  auto* b = doc->FindControl<Option>("b");
  auto* c = doc->FindControl<Option>("c");
  auto selected = [&] {
    return std::vector<bool>{a->IsSelected(), b->IsSelected(), c->IsSelected()};
  };
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, true}));
  b->Selected(true);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, true}));  // other group untouched
  b->Selected(false);
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, true}));  // cannot clear a group
  a->Selected(true);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false, true}));
}

TEST(LayoutDocumentTest, KeepsUnknownAttributesAndStateImages) {
  auto doc = MustParse(
      R"(<Window size="10,10"><Container name="_WEB_" URL="http://x/link/1" relativepos="0,0,0,0">
    <Button name="btn" normalimage="skin\d\b_Normal.png" hotimage="skin\d\b_Hover.png" pushedimage="skin\d\b_Push.png"
            disabledimage="skin\d\b_Disable.png" text="开始" textcolor="#00FFFBF5" font="2" />
    <Progress name="p" min="0" max="100" value="50" isstretchfore="false" />
    <Edit name="e" readonly="true" /></Container></Window>)");
  Control* web = doc->FindControl("_WEB_");
  EXPECT_EQ(web->GetCustomAttribute("URL"), "http://x/link/1");
  EXPECT_EQ(web->GetCustomAttribute("relativepos"), "0,0,0,0");
  EXPECT_FALSE(web->GetCustomAttribute("name"));

  auto* btn = doc->FindControl<Button>("btn");
  ASSERT_TRUE(btn);
  EXPECT_EQ(btn->Text(), "开始");
  EXPECT_EQ(btn->TextColor(), 0x00FFFBF5u);
  EXPECT_EQ(btn->Fonts().normal, 2);
  EXPECT_EQ(btn->FaceImage()->file, "skin/d/b_Normal.png");
  btn->SetState(kStateHot);
  EXPECT_EQ(btn->FaceImage()->file, "skin/d/b_Hover.png");
  btn->SetState(kStateHot | kStatePushed);
  EXPECT_EQ(btn->FaceImage()->file, "skin/d/b_Push.png");
  btn->SetEnabled(false);
  EXPECT_EQ(btn->FaceImage()->file, "skin/d/b_Disable.png");
  btn->SetNormalImage("skin\\d\\other.png");
  btn->SetEnabled(true);
  btn->SetState(0);
  EXPECT_EQ(btn->FaceImage()->file, "skin/d/other.png");

  auto* p = doc->FindControl<Progress>("p");
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->IsStretchFore());
  p->SetValue(101);  // outside the range: ignored
  EXPECT_EQ(p->Value(), 50);
  p->SetValue(100);
  EXPECT_EQ(p->Value(), 100);
  EXPECT_TRUE(doc->FindControl<Edit>("e")->IsReadOnly());
  EXPECT_TRUE(As<Label>(btn));  // a button is a label with images
  EXPECT_FALSE(As<Option>(btn));
}

class Marker : public Control {
 public:
  Marker() : Control("MarkerUI") {}
};

TEST(LayoutDocumentTest, CustomTypesComeFromTheRegistry) {
  RegisterControlType("MarkerUI", [] { return std::make_unique<Marker>(); });
  auto doc = MustParse(
      R"(<Window size="10,10"><Container><MarkerUI name="m" extra="1" /><Unknown name="u" /></Container></Window>)");
  Control* m = doc->FindControl("m");
  ASSERT_TRUE(m);
  EXPECT_TRUE(As<Marker>(m));
  EXPECT_EQ(m->Kind(), ControlKind::kCustom);
  EXPECT_TRUE(m->TakesPress());
  EXPECT_EQ(m->GetCustomAttribute("extra"), "1");
  Control* u = doc->FindControl("u");
  ASSERT_TRUE(u);
  EXPECT_FALSE(As<Marker>(u));
  EXPECT_EQ(u->Kind(), ControlKind::kCustom);
  EXPECT_TRUE(CreateRegisteredControl("MarkerUI"));
  EXPECT_FALSE(CreateRegisteredControl("Nope"));
}

TEST(LayoutDocumentTest, RefusesBrokenLayouts) {
  for (const char* xml :
       {"<Window><Container>", "<Other/>", "<Window size=\"1,1\"><Font id=\"0\"/></Window>"}) {
    auto doc = LayoutDocument::Parse(xml);
    EXPECT_FALSE(doc) << xml;
    EXPECT_FALSE(doc.outcome().message().empty()) << xml;
  }
}

// The skin archive is a file on disk: a layout nested far deeper than any
// window needs is refused with a reason, not followed until the stack runs out.
TEST(LayoutDocumentTest, RefusesLayoutsNestedTooDeeply) {
  auto nested = [](int depth) {
    std::string xml = "<Window size=\"10,10\">";
    for (int i = 0; i < depth; ++i) xml += "<Container>";
    for (int i = 0; i < depth; ++i) xml += "</Container>";
    return xml + "</Window>";
  };
  EXPECT_TRUE(LayoutDocument::Parse(nested(kMaxLayoutDepth)));
  for (int depth : {50000, kMaxLayoutDepth + 1}) {
    auto doc = LayoutDocument::Parse(nested(depth));
    ASSERT_FALSE(doc) << depth;
    EXPECT_NE(doc.outcome().message().find("nested"), std::string::npos) << depth;
  }
}

}  // namespace
}  // namespace toolkit
