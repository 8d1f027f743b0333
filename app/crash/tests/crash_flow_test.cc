// The whole reporter on a real X display: a program crashes, the sender collects
// the report from outside, the user's answer decides whether it is uploaded to a
// real HTTP server on 127.0.0.1, and what is left is offered at the next start.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

#include "app/crash/report_layout.h"
#include "app/crash/tests/crash_flow_support.h"
#include "app/crash/tests/victim_process.h"
#include "base/core/build_settings.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ReadFileBytes;
using testing_support::WaitFor;

// The stack of the crashed thread as the report shows it.
std::string CrashedThreadSection(const std::string& report) {
  // The section starts at the crashed marker, after the thread's number and name, and runs up to
  // the next "\nThread " or the end. It is empty when no thread is marked crashed, so the thread
  // name is looked for in the whole report.
  auto start = report.find("(crashed):");
  if (start == std::string::npos) return {};
  auto end = report.find("\nThread ", start);
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

class CrashFlowTest : public CrashFlowFixture {
 protected:
  std::optional<ProcessEnd> RunVictim(const ProgramFolder& folder, const std::string& action,
                                      const std::string& answer) {
    // The action is the victim's only argument, and answer presets the sender's reply through the
    // environment.
    pid_t child = folder.Start("crash_victim", {action}, Environment(answer));
    // A failed start is recorded but the wait still runs; callers treat an empty result as a
    // victim that never ended.
    EXPECT_GT(child, 0);
    return WaitForEnd(child, 60s);
  }
};

// One victim action and what its report must show: the fatal signal, a function on the crashed
// stack, the optional reason and the crashed thread's name.
struct CrashCase {
  const char* action;
  int signal;
  const char* function;
  const char* reason;  // in the report's "Reason:" line, or empty
  const char* thread;  // name of the crashed thread
};

TEST_F(CrashFlowTest, EachKindOfCrashLeavesASymbolisedReport) {
  // The throw and oom actions end through SIGABRT and carry a Reason line. The overflow rows
  // repeat the recursion on the main thread and on two kinds of worker.
  const CrashCase cases[] = {
      {"segv", SIGSEGV, "DeliberateCrashDereferenceNull()", "", "crash_victim"},
      {"throw", SIGABRT, "DeliberateCrashThrowUncaught()",
       "uncaught exception of type std::runtime_error: deliberate crash", "crash_victim"},
      {"oom", SIGABRT, "DeliberateCrashExhaustMemory()", "allocation failure", "crash_victim"},
      {"thread", SIGSEGV, "DeliberateCrashDereferenceNull()", "", "victim-worker"},
      {"overflow", SIGSEGV, "DeliberateCrashRecurse(int)", "", "crash_victim"},
      {"thread-overflow", SIGSEGV, "DeliberateCrashRecurse(int)", "", "victim-worker"},
      {"plain-thread-overflow", SIGSEGV, "DeliberateCrashRecurse(int)", "", "plain-worker"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // A folder per action keeps each report apart and gives the folder copies fresh targets.
    ProgramFolder folder(Sandbox() / c.action);
    // With "keep" the report stays on disk and nothing is uploaded, as the last check of each case
    // requires.
    auto end = RunVictim(folder, c.action, "keep");
    ASSERT_TRUE(end.has_value()) << "the victim did not end";
    // The victim must be killed by a signal rather than exit.
    EXPECT_FALSE(end->exited);
    EXPECT_EQ(end->signal, c.signal) << "must die of the signal it crashed with";

    // The report is complete before the crashed process is allowed to end.
    auto reports = folder.FinishedReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadFileBytes(reports[0] / kReportTextName);
    EXPECT_NE(report.find(std::string("Application: downloader\nVersion: ") +
                          build_settings::kVersion + "\n"),
              std::string::npos);
    // sigabbrev_np gives the name without its prefix, so SIGSEGV yields "SEGV" and the report line
    // must read "Signal: SIGSEGV".
    EXPECT_NE(report.find("Signal: " + std::string(sigabbrev_np(c.signal)).insert(0, "SIG")),
              std::string::npos);
    EXPECT_NE(CrashedThreadSection(report).find(c.function), std::string::npos) << report;
    EXPECT_NE(report.find("\"" + std::string(c.thread) + "\" (crashed):"), std::string::npos);
    EXPECT_NE(CrashedThreadSection(report).find("<signal handler called>"), std::string::npos);
    // An empty reason means the row expects no particular Reason line.
    if (*c.reason) {
      EXPECT_NE(report.find(std::string("Reason: ") + c.reason), std::string::npos);
    }
    EXPECT_NE(report.find("Modules:\n"), std::string::npos);

    EXPECT_NE(ReadFileBytes(reports[0] / kReportLogName).find("Program Start"), std::string::npos);

    // The main window as the user saw it: its size, its colour.
    GError* error = nullptr;
    GdkPixbuf* picture =
        gdk_pixbuf_new_from_file((reports[0] / kReportScreenshotName).c_str(), &error);
    ASSERT_NE(picture, nullptr) << (error ? error->message : "");
    // The screenshot must begin with the JPEG start marker as well as decode.
    EXPECT_EQ(ReadFileBytes(reports[0] / kReportScreenshotName).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(gdk_pixbuf_get_width(picture), 320);
    EXPECT_EQ(gdk_pixbuf_get_height(picture), 200);
    // Pixel offset = row * rowstride + column * channels, so row 100, column 160 is the centre of
    // the 320 by 200 picture. Each channel gets a tolerance of 12 for lossy compression.
    const guchar* centre = gdk_pixbuf_get_pixels(picture) +
                           100 * gdk_pixbuf_get_rowstride(picture) +
                           160 * gdk_pixbuf_get_n_channels(picture);
    EXPECT_NEAR(centre[0], 204, 12);
    EXPECT_NEAR(centre[1], 26, 12);
    EXPECT_NEAR(centre[2], 26, 12);
    g_object_unref(picture);

    // Nothing of the environment travels with a report.
    for (const auto& file : std::filesystem::directory_iterator(reports[0]))
      EXPECT_EQ(ReadFileBytes(file.path()).find(kSecretValue), std::string::npos) << file.path();
    EXPECT_TRUE(server_.Requests().empty()) << "a declined report must not be sent";
  }
}

TEST_F(CrashFlowTest, AcceptedReportIsUploadedAsMultipartAndRemoved) {
  ProgramFolder folder(Sandbox() / "app");
  auto end = RunVictim(folder, "throw", "send");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->signal, SIGABRT);

  // The upload is awaited first, then the removal of the report folder.
  ASSERT_TRUE(server_.WaitForRequests(1, 30s));
  ASSERT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 10s))
      << "a delivered report must be removed";
  const auto request = server_.Requests()[0];
  EXPECT_EQ(request.verdict, "200 Success") << "a crash-report receiver must take it";
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/index.php/crashReport/uploadExternal");
  EXPECT_TRUE(request.content_type.starts_with("multipart/form-data")) << request.content_type;
  ASSERT_NE(request.Part("appname"), nullptr);
  EXPECT_EQ(request.Part("appname")->body, "downloader");
  ASSERT_NE(request.Part("appversion"), nullptr);
  EXPECT_EQ(request.Part("appversion")->body, build_settings::kVersion);
  ASSERT_NE(request.Part("crashguid"), nullptr);
  const testing_support::HttpPart* archive = request.Part("crashrpt");
  ASSERT_NE(archive, nullptr);
  // The archive's file name ties the upload to its GUID part: "<guid>.zip".
  EXPECT_EQ(archive->filename, request.Part("crashguid")->body + ".zip");
  EXPECT_EQ(archive->content_type, "application/zip");
  EXPECT_FALSE(
      testing_support::FindHeader(archive->headers, "Content-Transfer-Encoding").has_value())
      << "the report goes as raw bytes";
  ASSERT_NE(request.Part("md5"), nullptr);
  // The md5 part must equal the hex MD5 of the archive bytes as received; the GLib string is freed
  // with g_free.
  gchar* md5 = g_compute_checksum_for_data(
      G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(archive->body.data()), archive->body.size());
  EXPECT_EQ(request.Part("md5")->body, md5);
  g_free(md5);

  auto files = UnzipAll(archive->body, Sandbox() / "upload.zip");
  ASSERT_EQ(files.count(kReportDescriptionName), 1u);
  // The description inside the archive names the same GUID as the form part.
  EXPECT_NE(files[kReportDescriptionName].find("<CrashGUID>" + request.Part("crashguid")->body +
                                               "</CrashGUID>"),
            std::string::npos)
      << files[kReportDescriptionName];
  ASSERT_EQ(files.count(kReportTextName), 1u);
  EXPECT_EQ(files.count(kReportScreenshotName), 1u);
  EXPECT_EQ(files.count(kReportLogName), 1u);
  EXPECT_NE(CrashedThreadSection(files[kReportTextName]).find("DeliberateCrashThrowUncaught()"),
            std::string::npos);
}

TEST_F(CrashFlowTest, UnansweredReportIsOfferedAgainAtTheNextStart) {
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "keep").has_value());
  ASSERT_EQ(folder.FinishedReports().size(), 1u);
  // A finished report's folder name is its GUID, which the later upload must carry.
  const std::string id = folder.FinishedReports()[0].filename().string();

  // The next start offers it; this time the answer is yes.
  pid_t next = folder.Start("crash_victim", {"idle"}, Environment("send"));
  ASSERT_TRUE(server_.WaitForRequests(1, 30s));
  EXPECT_EQ(server_.Requests()[0].Part("crashguid")->body, id);
  EXPECT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 10s));

  // SIGTERM is a request to close: a clean exit and no report.
  // The log is shared with the crashed run before; this run's window is the second.
  ASSERT_TRUE(WaitFor([&] { return Count(folder.LogText(), "window shown") == 2; }, 30s));
  kill(next, SIGTERM);
  auto end = WaitForEnd(next, 30s);
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->exit_code, 0);
  EXPECT_NE(folder.LogText().find("closed"), std::string::npos);
  // The clean close leaves no new report and sends nothing beyond the one upload.
  EXPECT_TRUE(folder.FinishedReports().empty());
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(CrashFlowTest, CloseRequestsAreNotCrashes) {
  for (int request : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sigabbrev_np(request));
    ProgramFolder folder(Sandbox() / sigabbrev_np(request));
    pid_t child = folder.Start("crash_victim", {"idle"}, Environment("send"));
    // The signal is sent only once the window is shown.
    ASSERT_TRUE(WaitFor([&] { return Count(folder.LogText(), "window shown") == 1; }, 30s));
    kill(child, request);
    auto end = WaitForEnd(child, 30s);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->exited) << "killed by " << end->signal;
    EXPECT_EQ(end->exit_code, 0);
    EXPECT_NE(folder.LogText().find("close requested"), std::string::npos);
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Reports(), ec)) << "nothing, not even partial";
  }
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CrashFlowTest, ReportRefusedByTheServerStaysForLater) {
  const struct {
    int status;
    const char* body;
  } refusals[] = {{500, "broken"}, {200, "452 MD5 mismatch"}};
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.body);
    // The answer is set and earlier requests are cleared before each run, so WaitForRequests(1,
    // ...) sees only this run's upload.
    server_.AnswerWith(refusal.status, refusal.body);
    server_.Clear();
    ProgramFolder folder(Sandbox() / std::to_string(refusal.status));
    ASSERT_TRUE(RunVictim(folder, "segv", "send").has_value());
    ASSERT_TRUE(server_.WaitForRequests(1, 30s));
    // The offer run must be finished before the kept report is counted.
    ASSERT_TRUE(WaitFor([&] { return OfferRunsDone(folder.Reports()); }, 30s));
    EXPECT_EQ(folder.FinishedReports().size(), 1u);
  }
}

TEST_F(CrashFlowTest, DeclinedReportIsDeletedAndNotOfferedAgain) {
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "decline").has_value());
  // Declining deletes the report without any upload.
  EXPECT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 30s));
  ASSERT_TRUE(WaitFor([&] { return OfferRunsDone(folder.Reports()); }, 30s));
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(CrashFlowTest, InstallFailureShowsTheBoxAndEndsWithCode1) {
  // Without the sender in the folder, installing the handler fails and the victim shows an error
  // box.
  ProgramFolder folder(Sandbox() / "app", /*without_sender=*/true);
  pid_t child = folder.Start("crash_victim", {"segv"}, Environment("keep"));
  // xdotool waits, bounded by timeout 30, for a visible window titled exactly "crInstall error"
  // and prints its id. Empty output means no such window appeared.
  const std::string box = RunShell(
      "timeout 30 xdotool search --sync --onlyvisible --name '^crInstall error$' | head -1");
  ASSERT_FALSE(box.empty()) << "no \"crInstall error\" box appeared";
  // Return presses the box's default button, and the victim must then exit with code 1.
  RunShell("xdotool windowfocus --sync " + box + " key Return");
  auto end = WaitForEnd(child, 30s);
  ASSERT_TRUE(end.has_value());
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->exit_code, 1);
  EXPECT_EQ(folder.LogText().find("Program Start"), std::string::npos) << "nothing is logged";
}

TEST_F(CrashFlowTest, UserIsAskedInTheDialogAndConsentSends) {
  ProgramFolder folder(Sandbox() / "app");
  ASSERT_TRUE(RunVictim(folder, "segv", "keep").has_value());
  ASSERT_EQ(folder.FinishedReports().size(), 1u);

  // The shipped behaviour: no preset answer, the dialog asks.
  pid_t offer =
      folder.Start("crash-sender",
                   OfferArguments(folder.Reports(), folder.Folder() / "crash-sender.lang.ini"), {});
  const std::string dialog =
      RunShell("timeout 30 xdotool search --sync --onlyvisible --name '^错误报告$' | head -1");
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared";
  EXPECT_TRUE(server_.Requests().empty()) << "nothing is sent before the user agrees";
  // Return on the focused dialog is taken as consent, and an upload must follow.
  RunShell("xdotool windowfocus --sync " + dialog + " key Return");
  ASSERT_TRUE(server_.WaitForRequests(1, 30s));
  EXPECT_TRUE(WaitFor([&] { return folder.FinishedReports().empty(); }, 10s));

  // Then the thank-you box, closed the same way.
  const std::string result =
      RunShell("timeout 30 xdotool search --sync --onlyvisible --name '^错误报告$' | head -1");
  // The result box shares the dialog's title and is closed only when found, so the wait for the
  // sender's exit still bounds the run.
  if (!result.empty()) RunShell("xdotool windowfocus --sync " + result + " key Return");
  auto end = WaitForEnd(offer, 30s);
  ASSERT_TRUE(end.has_value());
  // The offer run exits with code 0 after an accepted upload.
  EXPECT_EQ(end->exit_code, 0);
}

}  // namespace
