// toolkit_layout_probe: creates one window from a layout, for tests of the
// failure path. Prints "created" and exits 0 when the window could be built;
// prints "box <caption>" as each message box goes up, so a test knows what was
// shown even when something else answers the box first.
//
//   toolkit_layout_probe RESOURCE_FOLDER ARCHIVE_NAME|- LAYOUT
#include <cstdio>
#include <string>

#include "base/core/utf8_path.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/skin_window.h"
#include "ui/toolkit/toolkit.h"

namespace {

class ProbeWindow : public toolkit::SkinWindow {
 public:
  explicit ProbeWindow(std::string layout) : layout_(std::move(layout)) {}
  std::string GetWindowClassName() const override { return "_PROBE_"; }
  std::string GetSkinFile() const override { return layout_; }

 private:
  std::string layout_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || !toolkit::Initialize(&argc, &argv)) return 2;
  toolkit::SetMessageBoxHook([](const toolkit::MessageBoxRequest& box) -> std::optional<int> {
    std::printf("box %s\n", box.caption.c_str());
    std::fflush(stdout);
    return std::nullopt;  // the real box goes up all the same
  });
  toolkit::SetResourcePath(PathFromUtf8(argv[1]));
  toolkit::SetResourceZip(std::string(argv[2]) == "-" ? "" : argv[2]);
  ProbeWindow window(argv[3]);
  window.Create(nullptr, "probe");
  std::printf("created\n");
  return 0;
}
