// Packing the reports on disk and sending the queue against a real HTTP server
// on 127.0.0.1: what stays on disk after each kind of answer.
#include <gtest/gtest.h>
#include <unzip.h>

#include <map>
#include <set>

#include "app/crash/report_layout.h"
#include "app/crash_sender/offer_run.h"
#include "app/crash_sender/report_bundle.h"
#include "app/crash_sender/tests/environment_variable.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::WriteFileBytes;

std::map<std::string, std::string> Unpack(const std::string& bytes,
                                          const std::filesystem::path& scratch) {
  std::map<std::string, std::string> files;
  WriteFileBytes(scratch, bytes);
  unzFile archive = unzOpen64(scratch.string().c_str());
  if (archive == nullptr) return files;
  for (int s = unzGoToFirstFile(archive); s == UNZ_OK; s = unzGoToNextFile(archive)) {
    char name[256];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
    std::string content(info.uncompressed_size, '\0');
    unzOpenCurrentFile(archive);
    unzReadCurrentFile(archive, content.data(), static_cast<unsigned>(content.size()));
    unzCloseCurrentFile(archive);
    files[name] = content;
  }
  unzClose(archive);
  return files;
}

class ReportQueueTest : public testing_support::SandboxTest {
 protected:
  std::filesystem::path MakeReport(const std::string& id) {
    auto folder = Sandbox() / "reports" / id;
    WriteFileBytes(folder / kReportTextName, "Report: " + id + "\n");
    WriteFileBytes(folder / kReportLogName, "line 1\r\nline 2\r\n");
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    jpeg += std::string(5000, '\0');  // binary bytes must survive as they are
    WriteFileBytes(folder / kReportScreenshotName, jpeg);
    return folder;
  }

  SenderOptions Options() const {
    SenderOptions options;
    options.reports = Sandbox() / "reports";
    options.app_name = "downloader";
    options.app_version = "1.0.1.0";
    options.upload_url = server_.Url("/index.php/crashReport/uploadExternal");
    return options;
  }

  void SetUp() override {
    SandboxTest::SetUp();
    server_.AnswerWith(200, "200 Success");
  }

  testing_support::HttpRecorder server_;
};

constexpr char kGuid1[] = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
constexpr char kGuid2[] = "374db652-d268-4b0b-94dc-c014150c8cfe";

TEST_F(ReportQueueTest, PackedReportHoldsEveryFileUnchanged) {
  auto folder = MakeReport("20261215-080000-1");
  auto packed = PackReport(folder);
  ASSERT_TRUE(packed.ok()) << packed.outcome().message();
  auto files = Unpack(*packed, Sandbox() / "check.zip");
  ASSERT_EQ(files.size(), 3u);
  for (const char* name : {kReportTextName, kReportLogName, kReportScreenshotName})
    EXPECT_EQ(files[name], testing_support::ReadFileBytes(folder / name)) << name;
}

TEST_F(ReportQueueTest, DeliveredReportsAreRemovedOthersStay) {
  MakeReport(kGuid1);
  MakeReport(kGuid2);
  WriteFileBytes(
      Sandbox() / "reports" / "0c0d1e2f-0000-4000-8000-000000000003.partial" / kReportTextName,
      "half");

  server_.AnswerWith(503, "busy");
  const SentReports refused = SendPendingReports(Options());
  EXPECT_EQ(refused.delivered, 0u);
  EXPECT_EQ(ListPendingReports(Sandbox() / "reports").size(), 2u);
  EXPECT_FALSE(refused.last_failure.message().empty());

  server_.AnswerWith(200, "200 Success");
  server_.Clear();
  EXPECT_EQ(SendPendingReports(Options()).delivered, 2u);
  EXPECT_TRUE(ListPendingReports(Sandbox() / "reports").empty());
  ASSERT_EQ(server_.Requests().size(), 2u) << "a report still being written is not sent";
  std::set<std::string> sent;
  for (const auto& request : server_.Requests()) sent.insert(request.Part("crashguid")->body);
  EXPECT_EQ(sent, (std::set<std::string>{kGuid1, kGuid2}));
  EXPECT_TRUE(std::filesystem::exists(Sandbox() / "reports" /
                                      "0c0d1e2f-0000-4000-8000-000000000003.partial"));
}

// Reports written by an earlier version are named by their time; a receiver
// refuses that id, so they go under a GUID of their own.
TEST_F(ReportQueueTest, AReceiverTakesEveryPendingReportUnderAGuid) {
  MakeReport("20261215-080000-1");
  MakeReport(kGuid1);
  server_.ReceiveCrashReports();
  const SentReports sent = SendPendingReports(Options());
  EXPECT_EQ(sent.delivered, 2u) << sent.last_failure.message();
  EXPECT_TRUE(ListPendingReports(Sandbox() / "reports").empty());
  ASSERT_EQ(server_.Requests().size(), 2u);
  for (const auto& request : server_.Requests()) {
    EXPECT_EQ(request.verdict, "200 Success");
    ASSERT_NE(request.Part("crashguid"), nullptr);
    EXPECT_EQ(request.Part("crashguid")->body.size(), 36u);
    ASSERT_NE(request.Part("crashrpt"), nullptr);
    EXPECT_EQ(request.Part("crashrpt")->filename, request.Part("crashguid")->body + ".zip");
  }
}

TEST_F(ReportQueueTest, AReportTheReceiverRefusesStaysQueued) {
  MakeReport(kGuid1);
  server_.AnswerWith(200, "452 MD5 mismatch");
  const SentReports sent = SendPendingReports(Options());
  EXPECT_EQ(sent.delivered, 0u);
  EXPECT_NE(sent.last_failure.message().find("452"), std::string::npos)
      << sent.last_failure.message();
  EXPECT_EQ(ListPendingReports(Sandbox() / "reports").size(), 1u);
}

// "不发送" means no: the report goes and is not offered at every start; without
// an answer it waits for the next one.
TEST_F(ReportQueueTest, DeclinedReportsAreDeletedUnansweredOnesKept) {
  const struct {
    const char* answer;
    std::size_t left;
  } cases[] = {{"decline", 0}, {"keep", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    MakeReport(kGuid1);
    MakeReport(kGuid2);
    WriteFileBytes(
        Sandbox() / "reports" / "0c0d1e2f-0000-4000-8000-000000000003.partial" / kReportTextName,
        "half");
    SetTestEnvironment("CRASH_SENDER_ANSWER", c.answer);
    EXPECT_EQ(RunOffer(Options()), 2);
    SetTestEnvironment("CRASH_SENDER_ANSWER", nullptr);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(ListPendingReports(Sandbox() / "reports").size(), c.left);
    EXPECT_TRUE(std::filesystem::exists(Sandbox() / "reports" /
                                        "0c0d1e2f-0000-4000-8000-000000000003.partial"))
        << "a report still being written is not the answer's";
  }
}

}  // namespace
