// Packing and uploading against a real HTTP server on 127.0.0.1, and what stays
// on disk after each kind of answer.
#include "app/crash_sender/report_upload.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <map>
#include <regex>
#include <set>

#include "app/crash/report_layout.h"
#include "app/crash_sender/offer_run.h"
#include "app/crash_sender/report_bundle.h"
#include "app/crash_sender/report_guid.h"
#include "tests/support/http/http_recorder.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::WriteFileBytes;

std::map<std::string, std::string> Unpack(const std::string& bytes,
                                          const std::filesystem::path& scratch) {
  std::map<std::string, std::string> files;
  WriteFileBytes(scratch, bytes);
  unzFile archive = unzOpen64(scratch.c_str());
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

class ReportUploadTest : public testing_support::SandboxTest {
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

TEST_F(ReportUploadTest, PackedReportHoldsEveryFileUnchanged) {
  auto folder = MakeReport("20261215-080000-1");
  auto packed = PackReport(folder);
  ASSERT_TRUE(packed.ok()) << packed.outcome().message();
  auto files = Unpack(*packed, Sandbox() / "check.zip");
  ASSERT_EQ(files.size(), 3u);
  for (const char* name : {kReportTextName, kReportLogName, kReportScreenshotName})
    EXPECT_EQ(files[name], testing_support::ReadFileBytes(folder / name)) << name;
}

TEST_F(ReportUploadTest, MultipartCarriesFieldsAndRawArchive) {
  std::string archive = "PK\x03\x04";
  archive += std::string("\0\r\n--\xff binary", 13);
  UploadResult result = UploadReport({server_.Url("/index.php/crashReport/uploadExternal"),
                                      "downloader", "1.0.1.0", "id-1", archive});
  EXPECT_TRUE(result.delivered) << result.error;
  EXPECT_EQ(result.http_status, 200);
  ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(5)));
  const auto request = server_.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  const struct {
    const char* name;
    const char* value;
  } fields[] = {{"appname", "downloader"}, {"appversion", "1.0.1.0"}, {"crashguid", "id-1"}};
  for (const auto& field : fields) {
    ASSERT_NE(request.Part(field.name), nullptr) << field.name;
    EXPECT_EQ(request.Part(field.name)->body, field.value);
  }
  const auto* file = request.Part("crashrpt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->body, archive);
  EXPECT_EQ(file->filename, "id-1.zip");
  EXPECT_EQ(file->content_type, "application/zip");
}

TEST_F(ReportUploadTest, OnlyA200AnswerCountsAsDelivered) {
  const struct {
    int status;
    bool delivered;
  } cases[] = {{200, true}, {204, false}, {302, false}, {404, false}, {500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    server_.AnswerWith(c.status, "200 Success");
    UploadResult result = UploadReport({server_.Url("/up"), "downloader", "1.0.1.0", "id", "zip"});
    EXPECT_EQ(result.delivered, c.delivered);
    EXPECT_EQ(result.http_status, c.status);
  }
  server_.GoDown();
  UploadResult refused = UploadReport({server_.Url("/up"), "downloader", "1.0.1.0", "id", "zip"});
  EXPECT_FALSE(refused.delivered);
  EXPECT_EQ(refused.http_status, 0);
  EXPECT_FALSE(refused.error.empty());
}

TEST_F(ReportUploadTest, DeliveredReportsAreRemovedOthersStay) {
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

// A receiver for the crash reporter says in the body whether it took the report;
// only "200 ..." under a 200 status is a delivery.
TEST_F(ReportUploadTest, OnlyTheReceiversYesInTheBodyCountsAsDelivered) {
  const struct {
    int status;
    const char* body;
    bool delivered;
  } cases[] = {{200, "200 Success", true},
               {200, "200", true},
               {200, "\r\n200 Success\r\n", true},
               {200, "451 Invalid crashguid", false},
               {200, "452 MD5 mismatch", false},
               {200, "OK", false},
               {200, "", false},
               {200, "2000", false},
               {204, "", false},
               {500, "200 Success", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.body) + " / " + std::to_string(c.status));
    server_.AnswerWith(c.status, c.body);
    UploadResult result = UploadReport({server_.Url("/up"), "downloader", "1.0.1.0",
                                        "374db652-d268-4b0b-94dc-c014150c8cfe", "zip"});
    EXPECT_EQ(result.delivered, c.delivered);
    EXPECT_EQ(result.http_status, c.status);
    if (!c.delivered) {
      EXPECT_FALSE(result.error.empty());
    }
  }
}

// Reports written by an earlier version are named by their time; a receiver
// refuses that id, so they go under a GUID of their own.
TEST_F(ReportUploadTest, AReceiverTakesEveryPendingReportUnderAGuid) {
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

TEST_F(ReportUploadTest, AReportTheReceiverRefusesStaysQueued) {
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
TEST_F(ReportUploadTest, DeclinedReportsAreDeletedUnansweredOnesKept) {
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
    setenv("CRASH_SENDER_ANSWER", c.answer, 1);
    EXPECT_EQ(RunOffer(Options()), 2);
    unsetenv("CRASH_SENDER_ANSWER");
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(ListPendingReports(Sandbox() / "reports").size(), c.left);
    EXPECT_TRUE(std::filesystem::exists(Sandbox() / "reports" /
                                        "0c0d1e2f-0000-4000-8000-000000000003.partial"))
        << "a report still being written is not the answer's";
  }
}

TEST(ReportGuid, FreshIdsHaveTheGuidFormAndDiffer) {
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = NewReportGuid();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    EXPECT_TRUE(IsReportGuid(id)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(ReportGuid, OnlyTheGuidFormIsOne) {
  const struct {
    const char* text;
    bool guid;
  } cases[] = {{"374db652-d268-4b0b-94dc-c014150c8cfe", true},
               {"374DB652-D268-4B0B-94DC-C014150C8CFE", true},
               {"20261215-084000-4242", false},
               {"374db652-d268-4b0b-94dc-c014150c8cf", false},
               {"374db652-d268-4b0b-94dc-c014150c8cfe0", false},
               {"374db652d-268-4b0b-94dc-c014150c8cfe", false},
               {"374db652-d268-4b0b-94dc-c014150c8cfg", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(IsReportGuid(c.text), c.guid) << c.text;
}

}  // namespace
