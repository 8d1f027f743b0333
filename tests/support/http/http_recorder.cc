#include "tests/support/http/http_recorder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/sandbox.h"

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) continue;  // padding and line breaks
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

HttpHeaders HeadersFrom(const nlohmann::json& list) {
  HttpHeaders headers;
  for (const auto& pair : list) headers.emplace_back(pair.at(0), pair.at(1));
  return headers;
}

HttpRequest RequestFrom(const nlohmann::json& entry) {
  HttpRequest request;
  request.method = entry.value("method", "");
  request.path = entry.value("path", "");
  request.headers = HeadersFrom(entry.value("headers", nlohmann::json::array()));
  request.content_type = entry.value("content_type", "");
  request.body = DecodeBase64(entry.value("body_b64", ""));
  request.verdict = entry.value("verdict", "");
  for (const auto& item : entry.value("parts", nlohmann::json::array())) {
    HttpPart part;
    part.name = item.value("name", "");
    part.filename = item.value("filename", "");
    part.content_type = item.value("content_type", "");
    part.headers = HeadersFrom(item.value("headers", nlohmann::json::array()));
    part.body = DecodeBase64(item.value("body_b64", ""));
    request.parts.push_back(std::move(part));
  }
  return request;
}

std::string ControlJson(const std::string& mode, int status, std::string_view body,
                        std::string_view content_type) {
  nlohmann::json control = {{"mode", mode},
                            {"status", status},
                            {"body", std::string(body)},
                            {"content_type", std::string(content_type)}};
  return control.dump();
}

}  // namespace

std::optional<std::string> FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

const HttpPart* HttpRequest::Part(std::string_view name) const {
  for (const auto& part : parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

HttpRecorder::HttpRecorder(Options options)
    : options_(options),
      folder_(MakeTempFolder("http")),
      script_(BRAMBLE_HTTP_RECORDER_SCRIPT),
      port_(options.port) {
  WriteControl(ControlJson("answer", 200, "OK", "text/plain"));
  WriteFileBytes(folder_ / "requests.jsonl", "");
  if (options_.start) Start();
}

HttpRecorder::~HttpRecorder() {
  Stop();
  RemoveTree(folder_);
}

void HttpRecorder::GoDown() {
  Stop();
}

void HttpRecorder::AnswerWith(int status, std::string_view body, std::string_view content_type) {
  WriteControl(ControlJson("answer", status, body, content_type));
}

void HttpRecorder::ReceiveCrashReports() {
  WriteControl(ControlJson("crashrpt", 200, "", "text/plain"));
}

void HttpRecorder::Hang() {
  WriteControl(ControlJson("hang", 0, "", ""));
}

std::string HttpRecorder::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<HttpRequest> HttpRecorder::Requests() const {
  std::vector<HttpRequest> requests;
  std::istringstream lines(ReadFileBytes(folder_ / "requests.jsonl"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // A line still being written has no newline yet and fails to parse; it is
    // picked up by the next call.
    auto entry = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (entry.is_discarded()) continue;
    requests.push_back(RequestFrom(entry));
  }
  return requests;
}

bool HttpRecorder::WaitForRequests(std::size_t count, std::chrono::milliseconds deadline) const {
  return WaitFor([&] { return Requests().size() >= count; }, deadline);
}

void HttpRecorder::Clear() {
  std::ofstream(folder_ / "requests.jsonl", std::ios::binary | std::ios::trunc);
}

void HttpRecorder::WriteControl(const std::string& json) {
  const auto temp = folder_ / "control.json.tmp";
  WriteFileBytes(temp, json);
  std::filesystem::rename(temp, folder_ / "control.json");
}

}  // namespace testing_support
