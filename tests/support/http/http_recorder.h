// A real HTTP server on 127.0.0.1 that records every request it receives, for
// tests of anything that talks HTTP (usage reports, crash uploads, end-to-end
// runs). The server is a separate process (http_recorder.py); this class starts
// it, switches how it answers, and reads back what it recorded.
//
//   testing_support::HttpRecorder server;          // listening on an ephemeral port
//   PostSomething(server.Url("/client/downloader"));
//   ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(5)));
//   EXPECT_EQ(server.Requests()[0].body, "...");
//
// It can answer (any status and body), act as a crash-report receiver (it takes
// a report only with every field, a GUID id and an archive that matches its md5,
// and says so in the body: "200 Success" or "45x <why>"), hang (accept and read the request, then
// never answer), or be down (nothing listens on its port; connections are refused).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Value of the first header called name (case-insensitive), if any.
std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name);

// One part of a multipart body.
struct HttpPart {
  std::string name;          // the "name" of its Content-Disposition
  std::string filename;      // the "filename" of its Content-Disposition, or empty
  std::string content_type;  // its own Content-Type, or empty when it had none
  HttpHeaders headers;
  std::string body;  // decoded bytes
};

struct HttpRequest {
  std::string method;
  std::string path;  // as sent, query included
  HttpHeaders headers;
  std::string content_type;  // the Content-Type header, or empty
  std::string body;          // bytes as received (chunked bodies joined)
  std::vector<HttpPart> parts;
  // The crash-report receiver's answer to it ("200 Success", "451 ..."); empty
  // when the server was not acting as one.
  std::string verdict;

  std::optional<std::string> Header(std::string_view name) const {
    return FindHeader(headers, name);
  }
  // The first part called name, or null.
  const HttpPart* Part(std::string_view name) const;
};

class HttpRecorder {
 public:
  struct Options {
    // 0 picks a free port; a fixed port is for the demo's well-known addresses.
    std::uint16_t port = 0;
    // Also print every request on standard output.
    bool print_requests = false;
    // Start listening in the constructor.
    bool start = true;
  };

  HttpRecorder() : HttpRecorder(Options{}) {}
  explicit HttpRecorder(Options options);
  ~HttpRecorder();
  HttpRecorder(const HttpRecorder&) = delete;
  HttpRecorder& operator=(const HttpRecorder&) = delete;

  // Starts listening (on the same port as before after a GoDown). False when the
  // server did not come up; the reason goes to standard error.
  bool Start();
  // Stops listening but keeps the port, so later connections are refused;
  // connections left hanging are closed. Requests recorded so far are kept.
  void GoDown();
  bool IsUp() const { return pid_ > 0; }

  // Answer every following request with this status, body and content type.
  void AnswerWith(int status, std::string_view body = "OK",
                  std::string_view content_type = "text/plain");
  // Judge every following request as a crash-report upload, as a receiver for
  // the crash reporter would, and answer 200 with the verdict as the body.
  void ReceiveCrashReports();
  // Read every following request, record it, and never answer.
  void Hang();

  std::uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>", without a trailing slash.
  std::string BaseUrl() const;
  // BaseUrl() + path (path starts with '/').
  std::string Url(std::string_view path) const { return BaseUrl() + std::string(path); }

  // Every request recorded so far, oldest first.
  std::vector<HttpRequest> Requests() const;
  // Waits until at least count requests are recorded or the deadline passes.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds deadline) const;
  // Forgets the requests recorded so far.
  void Clear();

  // Folder with the record, control and port files of this server.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  void WriteControl(const std::string& json);
  void Stop();

  Options options_;
  std::filesystem::path folder_;
  std::filesystem::path script_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace testing_support
