// A layout that cannot be loaded ends the program with the error box
// "加载资源文件失败：<file>" (caption "Duilib", button "确定") and exit code 1.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "tests/support/sandbox.h"

namespace guitest {
namespace {

using namespace std::chrono_literals;

struct ProbeRun {
  int exitCode = -1;
  std::wstring boxText;
  std::wstring button;
};

// Runs the probe and answers the box it shows with its OK button.
ProbeRun RunProbe(const std::string& folder, const std::string& archive,
                  const std::string& layout) {
  ProbeRun run;
  std::wstring line = L"\"" + PathFromUtf8(BRAMBLE_LAYOUT_PROBE).wstring() + L"\" \"" +
                      Utf8ToWide(folder) + L"\" \"" + Utf8ToWide(archive) + L"\" \"" +
                      Utf8ToWide(layout) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return run;
  }
  CloseHandle(process.hThread);
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
    if (std::chrono::steady_clock::now() > deadline) {
      TerminateProcess(process.hProcess, 99);
      break;
    }
    HWND box = FindWindowW(L"#32770", L"Duilib");
    if (!box || !IsWindowVisible(box)) continue;
    wchar_t text[256] = {};
    HWND label = FindWindowExW(box, nullptr, L"Static", nullptr);
    while (label && GetWindowTextW(label, text, 256) == 0) {
      label = FindWindowExW(box, label, L"Static", nullptr);
    }
    run.boxText = text;
    wchar_t button[32] = {};
    GetDlgItemTextW(box, IDOK, button, 32);
    run.button = button;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  run.exitCode = static_cast<int>(code);
  return run;
}

class LayoutFailureTest : public testing_support::SandboxTest {};

TEST_F(LayoutFailureTest, AMissingLayoutShowsTheBoxAndExitsWithOne) {
  std::filesystem::path archive = PathFromUtf8(BRAMBLE_SKIN_ARCHIVE_PATH);
  std::string folder = PathToUtf8(archive.parent_path());
  std::string name = PathToUtf8(archive.filename());

  ProbeRun good = RunProbe(folder, name, "exit_confirm.xml");
  EXPECT_EQ(good.exitCode, 0);
  EXPECT_TRUE(good.boxText.empty());

  ProbeRun missing = RunProbe(folder, name, "nothing.xml");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.boxText, L"加载资源文件失败：nothing.xml");
  EXPECT_EQ(missing.button, L"确定");

  ProbeRun noArchive = RunProbe(PathToUtf8(Sandbox()), "downloader.skin", "downloader.xml");
  EXPECT_EQ(noArchive.exitCode, 1);
  EXPECT_EQ(noArchive.boxText, L"加载资源文件失败：downloader.xml");
}

}  // namespace
}  // namespace guitest
