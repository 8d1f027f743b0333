// skin_preview: shows each window layout of a skin archive on the display and
// saves what is on screen as PNG, for looking at the skin (run under Xvfb on a
// machine without a display).
//
//   skin_preview SKIN_ARCHIVE OUTPUT_FOLDER
//
// Writes downloader.png (page 0 of the tool strip), downloader-page1.png,
// downloader-page2.png, settings.png and exit_confirm.png.
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ui/toolkit/skin_window.h"
#include "ui/toolkit/toolkit.h"

namespace {

class PreviewWindow : public toolkit::SkinWindow {
 public:
  explicit PreviewWindow(std::string layout) : layout_(std::move(layout)) {}
  std::string GetWindowClassName() const override { return "_PREVIEW_"; }
  std::string GetSkinFile() const override { return layout_; }

 private:
  std::string layout_;
};

// Lets the window map and paint before it is captured.
void Settle() {
  for (int round = 0; round < 20; ++round) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(10000);
  }
}

bool Capture(const std::string& layout, int page, const std::filesystem::path& file) {
  PreviewWindow window(layout);
  window.Create(nullptr, layout);
  if (auto* tools = window.FindControl<toolkit::TabLayout>("tools")) tools->SelectItem(page);
  if (auto* combo = window.FindControl<toolkit::Combo>("cbProxy")) {
    combo->AddItem("不使用代理服务器");
    combo->SelectItem(0);
  }
  if (auto* label = window.FindControl<toolkit::Label>("_label")) {
    label->SetText("正在下载 1.50 MB/s ,剩余:02分05秒 ,种子:3 ,用户:12 ,连接:15");
  }
  if (auto* bar = window.FindControl<toolkit::Progress>("_pgsbar"))
    bar->SetText("37.25% (1.20 GB/3.22 GB)");
  window.MoveWindow(0, 0);
  window.ShowWindow();
  Settle();
  bool saved = window.SnapshotToPng(file.string());
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", file.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skin_preview SKIN_ARCHIVE OUTPUT_FOLDER\n");
    return 1;
  }
  if (!toolkit::Initialize(&argc, &argv)) {
    std::fprintf(stderr, "skin_preview: no display\n");
    return 1;
  }
  std::filesystem::path archive = std::filesystem::absolute(argv[1]);
  std::filesystem::path out = argv[2];
  std::filesystem::create_directories(out);
  toolkit::SetResourcePath(archive.parent_path());
  toolkit::SetResourceZip(archive.filename().string());

  bool ok = Capture("downloader.xml", 0, out / "downloader.png") &&
            Capture("downloader.xml", 1, out / "downloader-page1.png") &&
            Capture("downloader.xml", 2, out / "downloader-page2.png") &&
            Capture("settings.xml", 0, out / "settings.png") &&
            Capture("exit_confirm.xml", 0, out / "exit_confirm.png");
  toolkit::Terminate();
  return ok ? 0 : 1;
}
