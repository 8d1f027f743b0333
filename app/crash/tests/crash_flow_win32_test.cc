// The whole reporter under Wine: a program crashes, the sender writes the
// minidump and the report from outside, the answer decides whether it is
// uploaded to a real crash-report receiver on 127.0.0.1 (on the Linux side, run
// by the recorder broker), and what is left is offered at the next start.
#include <windows.h>
// After windows.h: these need its types, GDI+ the COM ones the lean windows.h leaves out.
#include <dbghelp.h>
#include <objidl.h>
// After objidl.h: GDI+ needs its COM types.
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "app/crash/report_layout.h"
#include "app/crash/tests/crash_flow_support.h"
#include "app/crash/tests/victim_process_win32.h"
#include "base/core/build_settings.h"
#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

constexpr unsigned long kAbortExitCode = 3;
constexpr unsigned long kAbortException = 0x40000015;
// "MDMP" read as a little-endian number.
constexpr ULONG32 kMinidumpSignature = 0x504d444d;

// The number after label on its line of the report text, or -1.
long long NumberAfter(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return -1;
  return std::stoll(text.substr(at + label.size()));
}

// What a debugger would first read of a minidump.
struct DumpFacts {
  bool valid = false;  // signature and stream directory as the format has them
  unsigned streams = 0;
  bool has_threads = false;
  bool has_modules = false;
  bool has_exception = false;
  unsigned long exception_thread = 0;
  unsigned long exception_code = 0;
};

template <typename Record>
bool ReadAt(const std::string& bytes, std::size_t at, Record* record) {
  if (at > bytes.size() || bytes.size() - at < sizeof(Record)) return false;
  std::memcpy(record, bytes.data() + at, sizeof(Record));
  return true;
}

DumpFacts ReadDump(const std::string& bytes) {
  DumpFacts facts;
  MINIDUMP_HEADER header;
  if (!ReadAt(bytes, 0, &header) || header.Signature != kMinidumpSignature) return facts;
  facts.streams = header.NumberOfStreams;
  for (unsigned i = 0; i < header.NumberOfStreams; ++i) {
    MINIDUMP_DIRECTORY entry;
    if (!ReadAt(bytes, header.StreamDirectoryRva + i * sizeof(entry), &entry)) return facts;
    if (entry.Location.Rva + std::size_t{entry.Location.DataSize} > bytes.size()) return facts;
    facts.has_threads |= entry.StreamType == ThreadListStream;
    facts.has_modules |= entry.StreamType == ModuleListStream;
    if (entry.StreamType == ExceptionStream) {
      MINIDUMP_EXCEPTION_STREAM exception;
      if (!ReadAt(bytes, entry.Location.Rva, &exception)) return facts;
      facts.has_exception = true;
      facts.exception_thread = exception.ThreadId;
      facts.exception_code = exception.ExceptionRecord.ExceptionCode;
    }
  }
  facts.valid = true;
  return facts;
}

struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  unsigned char centre[3] = {0, 0, 0};  // red, green, blue
};

// The JPEG as GDI+ decodes it; nothing when it cannot.
std::optional<Picture> ReadPicture(const std::filesystem::path& file) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return std::nullopt;
  std::optional<Picture> picture;
  {
    Gdiplus::Bitmap bitmap(file.wstring().c_str());
    if (bitmap.GetLastStatus() == Gdiplus::Ok) {
      Picture read;
      read.width = bitmap.GetWidth();
      read.height = bitmap.GetHeight();
      Gdiplus::Color colour;
      bitmap.GetPixel(static_cast<INT>(read.width / 2), static_cast<INT>(read.height / 2), &colour);
      read.centre[0] = colour.GetR();
      read.centre[1] = colour.GetG();
      read.centre[2] = colour.GetB();
      picture = read;
    }
  }
  Gdiplus::GdiplusShutdown(token);
  return picture;
}

struct CrashCase {
  const char* action;
  unsigned long exit_code;
  unsigned long exception;  // as the minidump records it
  const char* signal;       // as the report names it
  const char* reason;       // in the report's "Reason:" line, or empty
  const char* thread;       // name of the crashed thread, or empty for the unnamed main thread
};

// A message box of another process by its caption that has a button with the
// given id; null when none is shown.
HWND FindBox(const wchar_t* caption, int button) {
  HWND box = ::FindWindowW(L"#32770", caption);
  return box != nullptr && ::GetDlgItem(box, button) != nullptr ? box : nullptr;
}

HWND WaitForBox(const wchar_t* caption, int button) {
  HWND box = nullptr;
  WaitFor([&] { return (box = FindBox(caption, button)) != nullptr; }, 60s);
  return box;
}

std::string ItemText(HWND box, int item) {
  wchar_t text[1024] = L"";
  ::GetDlgItemTextW(box, item, text, 1024);
  return WideToUtf8(text);
}

// As a click on the button would: the box ends with that answer.
void Press(HWND box, int button) {
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
}

class CrashFlowTest : public CrashFlowFixture {
 protected:
  std::optional<unsigned long> RunVictim(const ProgramFolder& folder, const std::string& action,
                                         const std::string& answer) {
    auto victim = folder.Start("crash_victim.exe", {action}, Environment(answer));
    EXPECT_TRUE(victim->Started());
    return victim->WaitForEnd(90s);
  }

  // Runs the victim crashing as c says and checks what it leaves behind.
  void CheckCrash(const CrashCase& c);
};

TEST_F(CrashFlowTest, EachKindOfCrashLeavesAReportWithAMinidump) {
  const CrashCase cases[] = {
      {"segv", EXCEPTION_ACCESS_VIOLATION, EXCEPTION_ACCESS_VIOLATION, "SIGSEGV", "", ""},
      {"throw", kAbortExitCode, kAbortException, "SIGABRT",
       "uncaught exception of type std::runtime_error: deliberate crash", ""},
      {"oom", kAbortExitCode, kAbortException, "SIGABRT", "allocation failure", ""},
      {"abort", kAbortExitCode, kAbortException, "SIGABRT", "", ""},
      {"thread", EXCEPTION_ACCESS_VIOLATION, EXCEPTION_ACCESS_VIOLATION, "SIGSEGV", "",
       "victim-worker"},
      // On the reserve each thread keeps for its handler, and the reporting thread.
      {"overflow", EXCEPTION_STACK_OVERFLOW, EXCEPTION_STACK_OVERFLOW, "SIGSEGV", "", ""},
      {"thread-overflow", EXCEPTION_STACK_OVERFLOW, EXCEPTION_STACK_OVERFLOW, "SIGSEGV", "",
       "victim-worker"},
      {"plain-thread-overflow", EXCEPTION_STACK_OVERFLOW, EXCEPTION_STACK_OVERFLOW, "SIGSEGV", "",
       "plain-worker"},
  };
  for (const auto& c : cases) CheckCrash(c);
}

void CrashFlowTest::CheckCrash(const CrashCase& c) {
  SCOPED_TRACE(c.action);
  ProgramFolder folder(Sandbox() / c.action);
  const auto end = RunVictim(folder, c.action, "keep");
  ASSERT_TRUE(end.has_value()) << "the victim did not end";
  EXPECT_EQ(*end, c.exit_code) << "must end as the crash would have ended it";

  // The report is complete before the crashed process is allowed to end.
  const auto reports = folder.FinishedReports();
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = ReadFileBytes(reports[0] / kReportTextName);
  EXPECT_NE(report.find(std::string("Application: downloader\nVersion: ") +
                        build_settings::kVersion + "\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find(std::string("Signal: ") + c.signal), std::string::npos) << report;
  EXPECT_NE(report.find("code " + std::to_string(static_cast<int>(c.exception))), std::string::npos)
      << report;
  const long long crashed = NumberAfter(report, "Crashed thread: ");
  EXPECT_NE(report.find("Thread " + std::to_string(crashed) + " \"" + c.thread + "\" (crashed):"),
            std::string::npos)
      << report;
  if (*c.reason) {
    EXPECT_NE(report.find(std::string("Reason: ") + c.reason), std::string::npos);
  }
  EXPECT_NE(report.find("crash_victim.exe\n"), std::string::npos) << "in the module list";
  EXPECT_NE(ReadFileBytes(reports[0] / kReportLogName).find("Program Start"), std::string::npos);

  // The minidump opens and says which thread crashed and how.
  const DumpFacts dump = ReadDump(ReadFileBytes(reports[0] / kReportMinidumpName));
  ASSERT_TRUE(dump.valid) << "not a minidump";
  EXPECT_GE(dump.streams, 3u);
  EXPECT_TRUE(dump.has_threads);
  EXPECT_TRUE(dump.has_modules);
  ASSERT_TRUE(dump.has_exception);
  EXPECT_EQ(dump.exception_thread, static_cast<unsigned long>(crashed));
  EXPECT_EQ(dump.exception_code, c.exception);
  EXPECT_NE(ReadFileBytes(reports[0] / kReportDescriptionName)
                .find(std::string("<FileItem name=\"") + kReportMinidumpName),
            std::string::npos);

  // The main window as the user saw it: its size, its colour.
  EXPECT_EQ(ReadFileBytes(reports[0] / kReportScreenshotName).substr(0, 3), "\xFF\xD8\xFF");
  const auto picture = ReadPicture(reports[0] / kReportScreenshotName);
  ASSERT_TRUE(picture.has_value()) << "the screenshot does not decode";
  EXPECT_EQ(picture->width, 320u);
  EXPECT_EQ(picture->height, 200u);
  EXPECT_NEAR(picture->centre[0], 204, 12);
  EXPECT_NEAR(picture->centre[1], 26, 12);
  EXPECT_NEAR(picture->centre[2], 26, 12);

  // Nothing of the environment travels with a report.
  for (const auto& file : std::filesystem::directory_iterator(reports[0]))
    EXPECT_EQ(ReadFileBytes(file.path()).find(kSecretValue), std::string::npos) << file.path();
  EXPECT_TRUE(server_.Requests().empty()) << "a report kept for later must not be sent";
}

TEST_F(CrashFlowTest, AcceptedReportIsUploadedWithItsMinidumpAndRemoved) {
  // Installed under a Chinese folder name: every path travels from the guard to
  // the sender and on to the offer run as UTF-8.
  ProgramFolder folder(Sandbox() / PathFromUtf8("\xE6\xB8\xB8\xE6\x88\x8F") / "app");
  const auto end = RunVictim(folder, "throw", "send");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, kAbortExitCode);

  ASSERT_TRUE(server_.WaitForRequests(1, 60s));
  ASSERT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 30s))
      << "a delivered report must be removed";
  const auto request = server_.Requests()[0];
  EXPECT_EQ(request.verdict, "200 Success") << "a crash-report receiver must take it";
  EXPECT_EQ(request.path, "/index.php/crashReport/uploadExternal");
  ASSERT_NE(request.Part("appname"), nullptr);
  EXPECT_EQ(request.Part("appname")->body, "downloader");
  ASSERT_NE(request.Part("crashguid"), nullptr);
  const testing_support::HttpPart* archive = request.Part("crashrpt");
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(archive->filename, request.Part("crashguid")->body + ".zip");

  auto files = UnzipAll(archive->body, Sandbox() / "upload.zip");
  for (const char* name : {kReportDescriptionName, kReportTextName, kReportLogName,
                           kReportScreenshotName, kReportMinidumpName})
    EXPECT_EQ(files.count(name), 1u) << name;
  EXPECT_TRUE(ReadDump(files[kReportMinidumpName]).has_exception);
  EXPECT_NE(files[kReportTextName].find("Reason: uncaught exception of type std::runtime_error"),
            std::string::npos);
  EXPECT_NE(files[kReportTextName].find("\xE6\xB8\xB8\xE6\x88\x8F\\app\\crash_victim.exe"),
            std::string::npos)
      << files[kReportTextName];
  EXPECT_NE(files[kReportLogName].find("Program Start"), std::string::npos);
}

TEST_F(CrashFlowTest, UnansweredReportIsOfferedAgainAtTheNextStart) {
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "keep").has_value());
  ASSERT_EQ(folder.FinishedReports().size(), 1u);
  // The crash's own offer run (answered "keep") must be through: a second run
  // finds the lock held and leaves the reports alone.
  ASSERT_TRUE(WaitFor([&] { return OfferRunsDone(folder.Reports()); }, 60s));
  const std::string id = folder.FinishedReports()[0].filename().string();

  // The next start offers it; this time the answer is yes.
  auto next = folder.Start("crash_victim.exe", {"idle"}, Environment("send"));
  ASSERT_TRUE(next->Started());
  ASSERT_TRUE(server_.WaitForRequests(1, 60s));
  EXPECT_EQ(server_.Requests()[0].Part("crashguid")->body, id);
  EXPECT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 30s));

  // Closing the window is a request to close: a clean exit and no report.
  ASSERT_TRUE(WaitFor([&] { return Count(folder.LogText(), "window shown") == 2; }, 60s));
  ASSERT_TRUE(CloseVictimWindow());
  const auto end = next->WaitForEnd(60s);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 0u);
  EXPECT_NE(folder.LogText().find("closed"), std::string::npos);
  EXPECT_TRUE(folder.FinishedReports().empty());
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(CrashFlowTest, DeclinedReportIsDeletedAndNotSent) {
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "decline").has_value());
  EXPECT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 60s));
  ASSERT_TRUE(WaitFor([&] { return OfferRunsDone(folder.Reports()); }, 60s));
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CrashFlowTest, ReportRefusedByTheServerStaysForLater) {
  server_.AnswerWith(200, "452 MD5 mismatch");
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "send").has_value());
  ASSERT_TRUE(server_.WaitForRequests(1, 60s));
  ASSERT_TRUE(WaitFor([&] { return OfferRunsDone(folder.Reports()); }, 60s));
  EXPECT_EQ(folder.FinishedReports().size(), 1u);
}

TEST_F(CrashFlowTest, InstallFailureShowsTheBoxAndEndsWithCode1) {
  ProgramFolder folder(Sandbox() / "app", /*without_sender=*/true);
  auto victim = folder.Start("crash_victim.exe", {"segv"}, Environment("keep"));
  ASSERT_TRUE(victim->Started());
  HWND box = WaitForBox(L"crInstall error", IDOK);
  ASSERT_NE(box, nullptr) << "no \"crInstall error\" box appeared";
  // The box's text is its static control (id 0xFFFF in the system's message box).
  EXPECT_NE(ItemText(box, 0xFFFF).find("crash-sender.exe"), std::string::npos)
      << ItemText(box, 0xFFFF);
  Press(box, IDOK);
  const auto end = victim->WaitForEnd(60s);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 1u);
  EXPECT_EQ(folder.LogText().find("Program Start"), std::string::npos) << "nothing is logged";
}

TEST_F(CrashFlowTest, UserIsAskedInTheBoxAndConsentSends) {
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "keep").has_value());
  ASSERT_EQ(folder.FinishedReports().size(), 1u);
  // The crash's own offer run (answered "keep") must be through: a second run
  // finds the lock held and leaves the reports alone.
  ASSERT_TRUE(WaitFor([&] { return OfferRunsDone(folder.Reports()); }, 60s));

  // The shipped behaviour: no preset answer, the box asks.
  auto offer =
      folder.Start("crash-sender.exe",
                   OfferArguments(folder.Reports(), folder.Folder() / "crash-sender.lang.ini"), {});
  ASSERT_TRUE(offer->Started());
  const wchar_t kCaption[] = L"\x9519\x8BEF\x62A5\x544A";  // 错误报告
  HWND box = WaitForBox(kCaption, IDYES);
  ASSERT_NE(box, nullptr) << "no box appeared";
  // The buttons say what the language file says, and the privacy page is named.
  EXPECT_EQ(ItemText(box, IDYES), "\xE5\x8F\x91\xE9\x80\x81\xE6\x8A\xA5\xE5\x91\x8A");
  EXPECT_EQ(ItemText(box, IDNO), "\xE4\xB8\x8D\xE5\x8F\x91\xE9\x80\x81");
  EXPECT_NE(ItemText(box, 0xFFFF).find("http://127.0.0.1:9/link/00000292"), std::string::npos);
  EXPECT_TRUE(server_.Requests().empty()) << "nothing is sent before the user agrees";
  Press(box, IDYES);
  ASSERT_TRUE(server_.WaitForRequests(1, 60s));
  EXPECT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 30s));

  // Then the thank-you box, closed the same way.
  HWND result = WaitForBox(kCaption, IDOK);
  ASSERT_NE(result, nullptr) << "no result box appeared";
  Press(result, IDOK);
  const auto end = offer->WaitForEnd(60s);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 0u);
}

}  // namespace
