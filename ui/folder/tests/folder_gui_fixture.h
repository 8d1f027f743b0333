// The main window's layout shown on the display, for the folder host and the
// folder chooser it opens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/sandbox.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/tests/gui_support.h"

namespace folder_test {

constexpr char kChooserTitle[] = "请选择要存储的目录";

class FolderGuiTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    sandbox_ = testing_support::MakeTempFolder("folder-gui");
    ASSERT_TRUE(owner_.Create(nullptr, "DownLoader"));
    guitest::ShowAt(owner_, "DownLoader", 40, 30);
  }
  void TearDown() override {
    toolkit::SetMessageBoxHook(nullptr);
    testing_support::RemoveTree(sandbox_);
    GuiTest::TearDown();
  }

  std::filesystem::path sandbox_;
  guitest::LayoutWindow owner_{"downloader.xml"};
};

}  // namespace folder_test
