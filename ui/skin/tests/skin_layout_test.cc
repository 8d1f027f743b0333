// Every row of the three layouts' tables, placed from the real skin archive:
// window position and size, text, font and the look attributes windows rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "base/archive/package_archive.h"
#include "base/core/build_settings.h"
#include "ui/toolkit/layout_document.h"

namespace toolkit {
namespace {

struct Row {
  const char* layout;
  const char* path;  // control name, or "#n" for the n-th control of the layout in document order
  Rect rect;         // left, top, right, bottom in window coordinates
  const char* text = nullptr;
  int font = -2;  // -2: not checked
};

Rect R(int x, int y, int w, int h) {
  return {x, y, x + w, y + h};
}

// The n-th control in depth-first document order (root is #0).
Control* Nth(Control* root, int& n) {
  if (n-- == 0) return root;
  for (auto& child : root->Children()) {
    if (Control* found = Nth(child.get(), n)) return found;
  }
  return nullptr;
}

const Row kRows[] = {
    // downloader.xml
    {"downloader.xml", "main_bg", R(0, 0, 875, 565)},
    {"downloader.xml", "cap", R(0, 0, 875, 76)},
    {"downloader.xml", "#2", R(0, 0, 775, 76)},
    {"downloader.xml", "#3", R(775, 0, 100, 76)},
    {"downloader.xml", "btnClose", R(852, 56, 11, 10)},
    {"downloader.xml", "btnMin", R(825, 55, 13, 13)},
    {"downloader.xml", "btnSetting", R(795, 55, 13, 13)},
    {"downloader.xml", "mid", R(0, 76, 875, 400)},
    {"downloader.xml", "lblTitle", R(355, 98, 209, 30), "客户端专属下载器", 4},
    {"downloader.xml", "_WEB_", R(356, 173, 500, 288)},
    {"downloader.xml", "tools", R(0, 476, 875, 89)},
    {"downloader.xml", "ctr_prepair", R(0, 476, 875, 89)},
    {"downloader.xml", "btnStart", R(534, 521, 116, 36), "开始安装", 2},
    {"downloader.xml", "btnBrowse", R(755, 483, 100, 28), "浏览", 1},
    {"downloader.xml", "txtPath", R(357, 483, 385, 28), "test1123435", 3},
    {"downloader.xml", "ctr_down", R(0, 476, 875, 89)},
    {"downloader.xml", "_label", R(356, 518, 500, 26), "n/a", 3},
    {"downloader.xml", "_pgsbar", R(356, 485, 424, 26), "", 3},
    {"downloader.xml", "btnPause", R(797, 484, 58, 28)},
    {"downloader.xml", "ctr_finish", R(0, 476, 875, 89)},
    {"downloader.xml", "btnInstall", R(534, 498, 116, 36), "开始游戏", 2},
    // settings.xml
    {"settings.xml", "_bg", R(0, 0, 592, 402)},
    {"settings.xml", "#1", R(0, 0, 592, 39)},
    {"settings.xml", "#2", R(274, 7, 92, 30), "下载设置", 0},
    {"settings.xml", "btnClose", R(562, 16, 11, 10)},
    {"settings.xml", "#4", R(256, 16, 13, 13)},
    {"settings.xml", "#5", R(0, 54, 616, 105)},
    {"settings.xml", "#6", R(0, 54, 25, 105)},
    {"settings.xml", "#7", R(25, 54, 540, 105)},
    {"settings.xml", "#8", R(32, 55, 67, 30), "速度设置", 0},
    {"settings.xml", "#9", R(39, 94, 100, 23), "下载速度限制", 2},
    {"settings.xml", "#10", R(39, 124, 100, 23), "上传速度限制", 2},
    {"settings.xml", "txtSpeed", R(160, 92, 106, 26), "0", 3},
    {"settings.xml", "txtSpeed2", R(160, 123, 106, 26), "0", 3},
    {"settings.xml", "#13", R(274, 92, 60, 30), "KB/s", 2},
    {"settings.xml", "#14", R(274, 119, 60, 30), "KB/s", 2},
    {"settings.xml", "#15", R(388, 106, 135, 30), "0为不限制", 4},
    {"settings.xml", "#16", R(565, 54, 25, 105)},
    {"settings.xml", "#17", R(0, 169, 592, 165)},
    {"settings.xml", "#19", R(25, 169, 540, 165)},
    {"settings.xml", "#20", R(31, 170, 67, 30), "代理设置", 0},
    {"settings.xml", "#21", R(39, 202, 56, 20), "类型：", 2},
    {"settings.xml", "cbProxy", R(39, 223, 150, 26)},
    {"settings.xml", "#23", R(211, 203, 68, 20), "地址：", 2},
    {"settings.xml", "#24", R(211, 223, 220, 26), "", 3},
    {"settings.xml", "#25", R(453, 203, 68, 20), "端口：", 2},
    {"settings.xml", "#26", R(453, 223, 66, 26), "1080", 3},
    {"settings.xml", "#27", R(39, 250, 56, 20), "用户名：", 2},
    {"settings.xml", "#28", R(39, 272, 150, 26), "", 3},
    {"settings.xml", "#29", R(211, 250, 68, 20), "密码：", 2},
    {"settings.xml", "#30", R(211, 272, 220, 26), "", 3},
    {"settings.xml", "#31", R(565, 169, 20, 165)},
    {"settings.xml", "btnOK", R(348, 357, 100, 28), "确定", 0},
    {"settings.xml", "btnCancel", R(463, 357, 100, 28), "取消", 0},
    // exit_confirm.xml
    {"exit_confirm.xml", "_BG", R(0, 0, 592, 231)},
    {"exit_confirm.xml", "_HEAD_BAR", R(0, 0, 592, 40)},
    {"exit_confirm.xml", "#2", R(270, 18, 13, 13)},
    {"exit_confirm.xml", "#3", R(288, 12, 45, 23), "提示", 0},
    {"exit_confirm.xml", "btnClose", R(562, 17, 11, 10)},
    {"exit_confirm.xml", "_CTR", R(0, 40, 592, 140)},
    {"exit_confirm.xml", "#6", R(32, 59, 128, 20), "当前下载未完成", 2},
    {"exit_confirm.xml", "cbLimit", R(48, 99, 208, 16), "我还要上网,请限制下载速度", 1},
    {"exit_confirm.xml", "txtLimit", R(264, 94, 68, 26), "0", 1},
    {"exit_confirm.xml", "#9", R(337, 97, 120, 20), "KB/s 0为不限速", 1},
    {"exit_confirm.xml", "cbExit", R(48, 129, 90, 16), "直接退出", 1},
    {"exit_confirm.xml", "_FOOT_BAR", R(0, 180, 592, 51)},
    {"exit_confirm.xml", "btnOK", R(352, 187, 100, 28), "确定", 0},
    {"exit_confirm.xml", "btnCancel", R(467, 187, 100, 28), "取消", 0},
};

class SkinLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = PackageArchive::OpenFile(BRAMBLE_SKIN_ARCHIVE_PATH);
    if (opened) archive_ = opened->release();
  }
  static void TearDownTestSuite() {
    delete archive_;
    archive_ = nullptr;
  }

  std::unique_ptr<LayoutDocument> Load(const std::string& name) {
    EXPECT_TRUE(archive_) << BRAMBLE_SKIN_ARCHIVE_PATH;
    if (!archive_) return nullptr;
    auto xml = archive_->ReadEntry(name);
    EXPECT_TRUE(xml) << name;
    if (!xml) return nullptr;
    auto doc = LayoutDocument::Parse(*xml);
    EXPECT_TRUE(doc) << name << ": " << doc.outcome().message();
    if (!doc) return nullptr;
    (*doc)->Place((*doc)->Window().size);
    return std::move(*doc);
  }

  static PackageArchive* archive_;
};
PackageArchive* SkinLayoutTest::archive_ = nullptr;

TEST_F(SkinLayoutTest, EveryTableRowIsPlacedWhereTheWindowsExpectIt) {
  std::map<std::string, std::unique_ptr<LayoutDocument>> docs;
  for (const auto& row : kRows) {
    auto& doc = docs[row.layout];
    if (!doc) doc = Load(row.layout);
    ASSERT_TRUE(doc);
    Control* control = nullptr;
    if (row.path[0] == '#') {
      int n = std::atoi(row.path + 1);
      control = Nth(doc->Root(), n);
    } else {
      control = doc->FindControl(row.path);
    }
    SCOPED_TRACE(std::string(row.layout) + " " + row.path);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->Pos(), row.rect);
    if (row.text || row.font != -2) {
      auto* label = As<Label>(control);
      ASSERT_TRUE(label);
      if (row.text) EXPECT_EQ(label->Text(), row.text);
      if (row.font != -2) EXPECT_EQ(label->Fonts().normal, row.font);
    }
  }
}

TEST_F(SkinLayoutTest, WindowSettingsAndFontsFollowTheTables) {
  struct Expect {
    const char* layout;
    Size size;
    Rect caption;
    std::vector<LayoutFont> fonts;
  } expects[] = {
      {"downloader.xml",
       {875, 565},
       {0, 0, 0, 188},
       {{"微软雅黑", 14},
        {"微软雅黑", 15, true},
        {"微软雅黑", 16, true},
        {"微软雅黑", 12},
        {"微软雅黑", 14, true},
        {"微软雅黑", 20}}},
      {"settings.xml",
       {592, 402},
       {0, 0, 0, 100},
       {{"微软雅黑", 16, true},
        {"微软雅黑", 16},
        {"微软雅黑", 13},
        {"微软雅黑", 14},
        {"微软雅黑 Light", 13, false, true}}},
      {"exit_confirm.xml",
       {592, 231},
       {0, 0, 0, 45},
       {{"微软雅黑", 16, true}, {"微软雅黑", 14}, {"微软雅黑", 15, true}}},
  };
  for (const auto& e : expects) {
    SCOPED_TRACE(e.layout);
    auto doc = Load(e.layout);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Window().size, e.size);
    EXPECT_EQ(doc->Window().caption, e.caption);
    EXPECT_TRUE(doc->Window().transparent);
    EXPECT_TRUE(doc->Window().showDirty);
    ASSERT_EQ(doc->FontTable().size(), e.fonts.size());
    for (std::size_t i = 0; i < e.fonts.size(); ++i) EXPECT_EQ(doc->Font(i), e.fonts[i]) << i;
  }
}

TEST_F(SkinLayoutTest, MainWindowLookAndBehaviourAttributes) {
  auto doc = Load("downloader.xml");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->Window().roundCorner, (Size{3, 3}));
  EXPECT_EQ(doc->FindControl("_WEB_")->GetCustomAttribute("URL"),
            std::string(build_settings::kPublisherPage));
  EXPECT_EQ(doc->FindControl("main_bg")->BkImage()->file, "skin/downloader/main_bg.png");
  auto* start = doc->FindControl<Button>("btnStart");
  EXPECT_EQ(start->TextColor(), 0x00FFFBF5u);
  EXPECT_EQ(start->DisabledTextColor(), 0xFFA7A6AAu);
  EXPECT_EQ(start->Images().hot->file, "skin/downloader/bigbtn_Hover.png");
  EXPECT_EQ(start->Images().disabled->file, "skin/downloader/bigbtn_Disable.png");
  auto* pause = doc->FindControl<Button>("btnPause");
  EXPECT_EQ(pause->Images().normal->file, "skin/downloader/btnpause_Normal.png");
  EXPECT_FALSE(pause->Images().pushed);
  auto* bar = doc->FindControl<Progress>("_pgsbar");
  EXPECT_EQ(bar->Value(), 50);
  EXPECT_FALSE(bar->IsStretchFore());
  EXPECT_EQ(bar->ForeImage()->file, "skin/downloader/pgs_fg.png");
  EXPECT_EQ(bar->BorderSize(), 2);
  EXPECT_TRUE(doc->FindControl<Edit>("txtPath")->IsReadOnly());
  EXPECT_FALSE(doc->FindControl("lblTitle")->IsVisible());
  EXPECT_FALSE(doc->FindControl("ctr_prepair")->IsMouseEnabled());
  EXPECT_EQ(doc->FindControl<TabLayout>("tools")->CurSel(), 0);

  // Caption strip: the picture drags, the settings button and the web area do not.
  EXPECT_TRUE(doc->IsDragPoint(100, 100));
  EXPECT_FALSE(doc->IsDragPoint(800, 60));
  EXPECT_FALSE(doc->IsDragPoint(100, 200));  // below the caption
}

TEST_F(SkinLayoutTest, ExitOptionsFormOneGroupWithTheLimitSelected) {
  auto doc = Load("exit_confirm.xml");
  ASSERT_TRUE(doc);
  auto* limit = doc->FindControl<Option>("cbLimit");
  auto* exit = doc->FindControl<Option>("cbExit");
  EXPECT_EQ(limit->Group(), "1");
  EXPECT_EQ(exit->Group(), "1");
  EXPECT_TRUE(limit->IsSelected());
  EXPECT_FALSE(exit->IsSelected());
  auto image = limit->Images().normal;
  ASSERT_TRUE(image);
  EXPECT_EQ(image->file, "skin/downloader/uncheck_Normal.png");
  EXPECT_EQ(image->dest, (Rect{0, 2, 12, 14}));
  EXPECT_EQ(image->source, (Rect{0, 0, 12, 12}));
  EXPECT_EQ(exit->Images().selected->file, "skin/downloader/check_Normal.png");
  exit->Selected(true);
  EXPECT_FALSE(limit->IsSelected());
}

}  // namespace
}  // namespace toolkit
