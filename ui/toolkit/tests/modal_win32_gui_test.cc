// Under Win32: a quit request from another thread ends a modal loop and then
// the main loop.
#include <thread>

#include "ui/toolkit/tests/gui_support.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

TEST_F(ModalGuiTest, AQuitRequestEndsTheModalLoopAndThenTheMainLoop) {
  LayoutWindow main("downloader.xml");
  ASSERT_TRUE(main.Create(nullptr, "quit owner"));
  LayoutWindow dialog("exit_confirm.xml");
  ASSERT_TRUE(dialog.Create(&main, "quit dialog"));
  std::thread other([] {
    std::this_thread::sleep_for(300ms);
    toolkit::QuitMessageLoop(5);  // from another thread, as a signal handler's would
  });
  int result = dialog.ShowModal();
  other.join();
  EXPECT_EQ(result, 0);  // no close request: the default result
  EXPECT_TRUE(dialog.IsWindow());
  EXPECT_TRUE(main.IsWindowEnabled());
  EXPECT_EQ(toolkit::RunMessageLoop(), 5);  // the request was passed on
}

}  // namespace
}  // namespace guitest
