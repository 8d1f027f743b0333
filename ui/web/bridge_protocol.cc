#include "ui/web/bridge_protocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace web_bridge {
namespace {

void PutU32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void PutU64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void PutText(std::string& out, std::string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

// Reads little-endian fields off the front of a body; any overrun marks it bad.
class Reader {
 public:
  explicit Reader(std::string_view body) : rest_(body) {}

  std::uint64_t Take(int bytes) {
    if (rest_.size() < static_cast<std::size_t>(bytes)) {
      bad_ = true;
      return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= std::uint64_t(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(bytes);
    return value;
  }

  std::string TakeText() {
    std::uint64_t size = Take(4);
    if (bad_ || rest_.size() < size) {
      bad_ = true;
      return {};
    }
    std::string text(rest_.substr(0, size));
    rest_.remove_prefix(size);
    return text;
  }

  bool Complete() const { return !bad_ && rest_.empty(); }

 private:
  std::string_view rest_;
  bool bad_ = false;
};

std::string WithLength(const std::string& body) {
  std::string frame;
  PutU32(frame, static_cast<std::uint32_t>(body.size()));
  return frame + body;
}

}  // namespace

std::string EncodeRequest(const Request& request) {
  std::string body;
  PutU64(body, request.pageId);
  PutText(body, request.method);
  PutText(body, request.argument);
  return WithLength(body);
}

std::optional<Request> DecodeRequest(std::string_view body) {
  Reader reader(body);
  Request request;
  request.pageId = reader.Take(8);
  request.method = reader.TakeText();
  request.argument = reader.TakeText();
  if (!reader.Complete()) return std::nullopt;
  return request;
}

std::string EncodeReply(const Reply& reply) {
  std::string body(1, reply ? '\1' : '\0');
  if (reply) body += *reply;
  return WithLength(body);
}

std::optional<Reply> DecodeReply(std::string_view body) {
  if (body.empty()) return std::nullopt;
  if (body[0] == '\0') return body.size() == 1 ? std::optional<Reply>(Reply()) : std::nullopt;
  if (body[0] != '\1') return std::nullopt;
  return Reply(std::string(body.substr(1)));
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

namespace {

bool ReadExactly(int fd, char* out, std::size_t size) {
  while (size > 0) {
    ssize_t got = ::recv(fd, out, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool ReadFrame(int fd, std::string& body) {
  unsigned char prefix[4];
  if (!ReadExactly(fd, reinterpret_cast<char*>(prefix), sizeof prefix)) return false;
  std::uint32_t size =
      prefix[0] | (prefix[1] << 8) | (prefix[2] << 16) | (std::uint32_t(prefix[3]) << 24);
  if (size > kMaxFrame) return false;
  body.resize(size);
  return ReadExactly(fd, body.data(), size);
}

}  // namespace web_bridge
