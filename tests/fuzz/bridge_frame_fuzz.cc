// The page bridge's frames come from a web process that runs the publisher's
// page: decoding must hold for any bytes, and what decodes must encode back to
// the same frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/web/bridge_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto request = web_bridge::DecodeRequest(body)) {
    // EncodeRequest writes the length prefix; the body follows it.
    std::string frame = web_bridge::EncodeRequest(*request);
    auto again = web_bridge::DecodeRequest(std::string_view(frame).substr(4));
    if (!again || again->pageId != request->pageId || again->method != request->method ||
        again->argument != request->argument)
      std::abort();
  }
  if (auto reply = web_bridge::DecodeReply(body)) {
    std::string frame = web_bridge::EncodeReply(*reply);
    auto again = web_bridge::DecodeReply(std::string_view(frame).substr(4));
    if (!again || *again != *reply) std::abort();
  }
  return 0;
}
