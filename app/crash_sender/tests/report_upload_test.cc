// Uploading against a real HTTP server on 127.0.0.1 (under Wine, a Linux-side
// one): what goes out, and which answers count as the report delivered.
#include "app/crash_sender/report_upload.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string_view>

#include "app/crash_sender/report_guid.h"
#include "tests/support/http/http_recorder.h"

namespace {

class ReportUploadTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.IsUp());
    server_.AnswerWith(200, "200 Success");
  }

  testing_support::HttpRecorder server_;
};

constexpr char kGuid[] = "374db652-d268-4b0b-94dc-c014150c8cfe";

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
  EXPECT_EQ(request.path, "/index.php/crashReport/uploadExternal");
  const struct {
    const char* name;
    const char* value;
  } fields[] = {{"appname", "downloader"},
                {"appversion", "1.0.1.0"},
                {"crashguid", "id-1"},
                {"emailsubject", "downloader 1.0.1.0 Error Report"}};
  for (const auto& field : fields) {
    ASSERT_NE(request.Part(field.name), nullptr) << field.name;
    EXPECT_EQ(request.Part(field.name)->body, field.value);
    EXPECT_TRUE(request.Part(field.name)->filename.empty()) << field.name;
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

TEST_F(ReportUploadTest, OnlyHttpAddressesAreTried) {
  for (const std::string url : {"ftp://127.0.0.1/up", "file:///tmp/up", "127.0.0.1/up", ""}) {
    SCOPED_TRACE(url);
    UploadResult result = UploadReport({url, "downloader", "1.0.1.0", kGuid, "zip"});
    EXPECT_FALSE(result.delivered);
    EXPECT_EQ(result.http_status, 0);
    EXPECT_FALSE(result.error.empty());
  }
  EXPECT_TRUE(server_.Requests().empty());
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
    UploadResult result = UploadReport({server_.Url("/up"), "downloader", "1.0.1.0", kGuid, "zip"});
    EXPECT_EQ(result.delivered, c.delivered);
    EXPECT_EQ(result.http_status, c.status);
    if (!c.delivered) {
      EXPECT_FALSE(result.error.empty());
    }
  }
}

// The receiver's own checks: every field, a GUID id, an archive matching its MD5.
// An archive holding what the form's boundary would be must still arrive whole.
TEST_F(ReportUploadTest, TheReceiverTakesWhatItsChecksPass) {
  std::string large(3u << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 + i / 7);
  large.replace(1000, 30, "\r\n--bramble-form-boundary-0\r\n");
  const struct {
    const char* name;
    const char* app_name;
    std::string id;
    std::string archive;
    const char* verdict;
  } cases[] = {
      {"binary archive", "downloader", kGuid, std::string("PK\x03\x04\0\xff\r\n", 8),
       "200 Success"},
      {"upper-case GUID", "downloader", "374DB652-D268-4B0B-94DC-C014150C8CFE", "PK",
       "200 Success"},
      {"large archive", "downloader", kGuid, large, "200 Success"},
      {"an id by time", "downloader", "20261215-080000-1", "PK", "451 Invalid crashguid"},
      {"no application", "", kGuid, "PK", "450 Missing parameter appname"},
      {"no archive", "downloader", kGuid, "", "450 Missing parameter crashrpt"},
  };
  server_.ReceiveCrashReports();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Clear();
    const UploadResult result =
        UploadReport({server_.Url("/up"), c.app_name, "1.0.1.0", c.id, c.archive});
    ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(5)));
    const auto request = server_.Requests()[0];
    EXPECT_EQ(request.verdict, c.verdict);
    const bool taken = std::string_view(c.verdict).starts_with("200");
    EXPECT_EQ(result.delivered, taken) << result.error;
    EXPECT_EQ(result.http_status, 200);
    if (!taken) {
      EXPECT_NE(result.error.find(c.verdict), std::string::npos) << result.error;
    }
    ASSERT_NE(request.Part("crashrpt"), nullptr);
    EXPECT_TRUE(request.Part("crashrpt")->body == c.archive) << "the archive arrived changed";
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
