// The recorder is what other suites trust to see their requests, so it is
// checked here against a real client (libcurl) in each of its modes.
#include "tests/support/http/http_recorder.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using testing_support::HttpRecorder;

struct Reply {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
};

size_t Collect(char* data, size_t size, size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

// Sends one request; setup adds what the case needs to the handle.
template <typename Setup>
Reply Send(const std::string& url, Setup setup, long timeoutMs = 10000) {
  Reply reply;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  setup(curl);
  reply.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  return reply;
}

constexpr auto kDeadline = std::chrono::seconds(10);

TEST(HttpRecorderTest, RecordsFormPostWithHeadersAndQuery) {
  HttpRecorder server;
  ASSERT_TRUE(server.IsUp());
  curl_slist* headers = curl_slist_append(nullptr, "X-Probe: seven");
  Reply reply = Send(server.Url("/client/downloader?x=1"), [&](CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "a=1&b=%26");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  });
  curl_slist_free_all(headers);
  ASSERT_EQ(reply.code, CURLE_OK);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "OK");

  ASSERT_TRUE(server.WaitForRequests(1, kDeadline));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/client/downloader?x=1");
  EXPECT_EQ(requests[0].content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].body, "a=1&b=%26");
  EXPECT_EQ(requests[0].Header("x-probe").value_or(""), "seven");
  EXPECT_TRUE(requests[0].parts.empty());
}

TEST(HttpRecorderTest, SplitsMultipartBodiesIntoParts) {
  HttpRecorder server;
  std::string binary;
  for (int i = 0; i < 200000; ++i) binary.push_back(static_cast<char>(i * 7));

  curl_mime* mime = nullptr;
  Reply reply = Send(server.Url("/upload"), [&](CURL* curl) {
    mime = curl_mime_init(curl);
    curl_mimepart* field = curl_mime_addpart(mime);
    curl_mime_name(field, "appid");
    curl_mime_data(field, "10000001", CURL_ZERO_TERMINATED);
    curl_mimepart* file = curl_mime_addpart(mime);
    curl_mime_name(file, "crashrpt");
    curl_mime_filename(file, "report.zip");
    curl_mime_type(file, "application/zip");
    curl_mime_data(file, binary.data(), binary.size());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
  });
  curl_mime_free(mime);
  ASSERT_EQ(reply.code, CURLE_OK);

  ASSERT_TRUE(server.WaitForRequests(1, kDeadline));
  auto request = server.Requests().at(0);
  EXPECT_EQ(request.content_type.rfind("multipart/form-data; boundary=", 0), 0u);
  ASSERT_EQ(request.parts.size(), 2u);
  const auto* appid = request.Part("appid");
  ASSERT_NE(appid, nullptr);
  EXPECT_EQ(appid->body, "10000001");
  EXPECT_EQ(appid->filename, "");
  const auto* file = request.Part("crashrpt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->filename, "report.zip");
  EXPECT_EQ(file->content_type, "application/zip");
  EXPECT_EQ(file->body, binary);
}

TEST(HttpRecorderTest, JoinsChunkedBodies) {
  HttpRecorder server;
  struct Source {
    std::string text = "first chunk|second chunk";
    size_t at = 0;
  } source;
  auto read = [](char* out, size_t size, size_t count, void* data) -> size_t {
    auto* src = static_cast<Source*>(data);
    size_t n = std::min<size_t>({size * count, 11, src->text.size() - src->at});
    src->text.copy(out, n, src->at);
    src->at += n;
    return n;
  };
  curl_slist* headers = curl_slist_append(nullptr, "Transfer-Encoding: chunked");
  Reply reply = Send(server.Url("/chunks"), [&](CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, +read);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
  });
  curl_slist_free_all(headers);
  ASSERT_EQ(reply.code, CURLE_OK);
  ASSERT_TRUE(server.WaitForRequests(1, kDeadline));
  EXPECT_EQ(server.Requests().at(0).body, "first chunk|second chunk");
}

TEST(HttpRecorderTest, AnswersWithTheStatusAndBodyItIsGiven) {
  HttpRecorder server;
  server.AnswerWith(503, "busy", "text/html");
  Reply reply = Send(server.Url("/x"), [](CURL*) {});
  ASSERT_EQ(reply.code, CURLE_OK);
  EXPECT_EQ(reply.status, 503);
  EXPECT_EQ(reply.body, "busy");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
}

TEST(HttpRecorderTest, HangingServerRecordsButNeverAnswers) {
  HttpRecorder server;
  server.Hang();
  Reply reply = Send(
      server.Url("/slow"), [](CURL* curl) { curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "k=v"); },
      1000);
  EXPECT_EQ(reply.code, CURLE_OPERATION_TIMEDOUT);
  ASSERT_TRUE(server.WaitForRequests(1, kDeadline));
  EXPECT_EQ(server.Requests().at(0).body, "k=v");

  // Answering again affects the following requests.
  server.AnswerWith(200, "back");
  EXPECT_EQ(Send(server.Url("/again"), [](CURL*) {}).body, "back");
}

TEST(HttpRecorderTest, DownServerRefusesAndComesBackOnTheSamePort) {
  HttpRecorder server;
  Send(server.Url("/before"), [](CURL*) {});
  const auto port = server.Port();

  server.GoDown();
  EXPECT_FALSE(server.IsUp());
  EXPECT_EQ(server.Port(), port);
  EXPECT_EQ(Send(server.Url("/while-down"), [](CURL*) {}).code, CURLE_COULDNT_CONNECT);

  ASSERT_TRUE(server.Start());
  EXPECT_EQ(server.Port(), port);
  EXPECT_EQ(Send(server.Url("/after"), [](CURL*) {}).code, CURLE_OK);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/before");
  EXPECT_EQ(requests[1].path, "/after");

  server.Clear();
  EXPECT_TRUE(server.Requests().empty());
}

// The receiver's rules are what the crash sender is tested against, so each one
// is seen to refuse here.
TEST(HttpRecorderTest, CrashReceiverTakesOnlyCompleteReportsWithAGuidAndTheRightMd5) {
  const std::string archive = std::string("PK\x03\x04 a report", 13);
  const std::string md5 = "02e94c974d7b4c0f078e7ba563c39e0a";
  const std::string guid = "374db652-d268-4b0b-94dc-c014150c8cfe";
  const struct {
    const char* what;
    std::string id;
    std::string md5;
    bool with_name;
    bool with_archive;
    const char* verdict;
  } cases[] = {
      {"complete", guid, md5, true, true, "200 Success"},
      {"upper-case md5", guid, "02E94C974D7B4C0F078E7BA563C39E0A", true, true, "200 Success"},
      {"time-based id", "20261215-084000-4242", md5, true, true, "451 Invalid crashguid"},
      {"id one short", guid.substr(1), md5, true, true, "451 Invalid crashguid"},
      {"wrong md5", guid, "d41d8cd98f00b204e9800998ecf8427e", true, true, "452 MD5 mismatch"},
      {"no application name", guid, md5, false, true, "450 Missing parameter appname"},
      {"no archive", guid, md5, true, false, "450 Missing parameter crashrpt"},
  };
  HttpRecorder server;
  server.ReceiveCrashReports();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.Clear();
    curl_mime* mime = nullptr;
    Reply reply = Send(server.Url("/crash"), [&](CURL* curl) {
      mime = curl_mime_init(curl);
      auto text = [&](const char* name, const std::string& value) {
        curl_mimepart* field = curl_mime_addpart(mime);
        curl_mime_name(field, name);
        curl_mime_data(field, value.c_str(), CURL_ZERO_TERMINATED);
      };
      if (c.with_name) text("appname", "downloader");
      text("appversion", "1.0.1.0");
      text("crashguid", c.id);
      text("md5", c.md5);
      if (c.with_archive) {
        curl_mimepart* file = curl_mime_addpart(mime);
        curl_mime_name(file, "crashrpt");
        curl_mime_filename(file, (c.id + ".zip").c_str());
        curl_mime_data(file, archive.data(), archive.size());
      }
      curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    });
    curl_mime_free(mime);
    ASSERT_EQ(reply.code, CURLE_OK);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, c.verdict);
    ASSERT_TRUE(server.WaitForRequests(1, kDeadline));
    EXPECT_EQ(server.Requests().at(0).verdict, c.verdict);
  }

  // The urlencoded form carries the archive as base64 text.
  server.Clear();
  const std::string form = "appname=downloader&appversion=1.0.1.0&crashguid=" + guid +
                           "&md5=" + md5 + "&crashrpt=UEsDBCBhIHJlcG9ydA%3D%3D";
  Reply reply = Send(server.Url("/crash"),
                     [&](CURL* curl) { curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str()); });
  EXPECT_EQ(reply.body, "200 Success");
}

TEST(HttpRecorderTest, StartsStoppedWhenAskedTo) {
  HttpRecorder server(HttpRecorder::Options{.port = 0, .print_requests = false, .start = false});
  EXPECT_FALSE(server.IsUp());
  ASSERT_TRUE(server.Start());
  EXPECT_NE(server.Port(), 0);
  EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));
}

}  // namespace
