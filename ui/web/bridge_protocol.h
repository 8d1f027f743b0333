// Frames exchanged between a page's jsToNative (web process extension) and the
// window thread over the private Unix socket. Both sides link this file, so the
// layout lives in one place.
//
// Request:  u32 length of the rest, u64 page id, u32 method length, method bytes,
//           u32 argument length, argument bytes (UTF-8).
// Reply:    u32 length of the rest, u8 kind (0 undefined, 1 string), string bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web_bridge {

// Larger frames are refused: a page cannot make the window buffer unbounded text.
inline constexpr std::uint32_t kMaxFrame = 4u << 20;

struct Request {
  std::uint64_t pageId = 0;
  std::string method;
  std::string argument;
};

// Reply text; nullopt is the script's undefined.
using Reply = std::optional<std::string>;

std::string EncodeRequest(const Request& request);
std::optional<Request> DecodeRequest(std::string_view body);
std::string EncodeReply(const Reply& reply);
std::optional<Reply> DecodeReply(std::string_view body);

// Blocking whole-frame I/O on a stream socket; false on error, end of stream or
// an oversized frame. ReadFrame returns the body without its length prefix.
bool WriteAll(int fd, std::string_view bytes);
bool ReadFrame(int fd, std::string& body);

// Environment variable naming the folder of the extension (tests point it at
// the build tree); without it the executable's folder is used.
inline constexpr const char* kExtensionFolderVariable = "BRAMBLE_WEB_EXTENSION_DIR";
// File name of the extension inside that folder.
inline constexpr const char* kExtensionFileName = "libbramble_webext.so";

}  // namespace web_bridge
