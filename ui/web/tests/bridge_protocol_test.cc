// The frames between the web process extension and the window.
#include "ui/web/bridge_protocol.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

// Drops the four leading bytes that ReadFrame strips from a frame on the stream, leaving the body
// that DecodeRequest and DecodeReply take.
std::string Body(const std::string& frame) {
  return frame.substr(4);
}

// The rows cover page id zero and the largest 64-bit id, empty strings, multibyte UTF-8, a
// 70000-byte argument and embedded zero bytes; each must come back field for field.
TEST(BridgeProtocol, RequestsAndRepliesSurviveTheirEncoding) {
  const web_bridge::Request requests[] = {
      {0, "", ""},
      {42, "refresh", ""},
      {~0ull, "方法", std::string(70000, 'x')},
      {7, std::string("a\0b", 3), "\n\r\t"},  // embedded zero bytes stay text
  };
  for (const auto& request : requests) {
    auto decoded = web_bridge::DecodeRequest(Body(web_bridge::EncodeRequest(request)));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->pageId, request.pageId);
    EXPECT_EQ(decoded->method, request.method);
    EXPECT_EQ(decoded->argument, request.argument);
  }
  // A reply is an optional string: nullopt, an empty string and a string holding one zero byte
  // must all stay distinct after decoding.
  const web_bridge::Reply replies[] = {std::nullopt, std::string(), std::string("答复"),
                                       std::string(1, '\0')};
  for (const auto& reply : replies) {
    auto decoded = web_bridge::DecodeReply(Body(web_bridge::EncodeReply(reply)));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, reply);
  }
}

TEST(BridgeProtocol, MalformedFramesAreRefused) {
  const std::string good = Body(web_bridge::EncodeRequest({1, "m", "a"}));
  EXPECT_FALSE(web_bridge::DecodeRequest(good.substr(0, good.size() - 1)));  // cut short
  EXPECT_FALSE(web_bridge::DecodeRequest(good + "x"));                       // trailing bytes
  EXPECT_FALSE(web_bridge::DecodeRequest(""));
  std::string huge_length = good;
  huge_length[8] = '\xff';  // method length far beyond the body
  EXPECT_FALSE(web_bridge::DecodeRequest(huge_length));
  EXPECT_FALSE(web_bridge::DecodeReply(""));
  EXPECT_FALSE(web_bridge::DecodeReply(std::string("\0x", 2)));  // undefined carries no text
  EXPECT_FALSE(web_bridge::DecodeReply("\x02"));
}

TEST(BridgeProtocol, FramesCrossASocketWholeAndOversizedOnesAreRejected) {
  int pair[2];
  // The 300000-byte frame is written from another thread, so the writer cannot stall on a full
  // socket buffer before ReadFrame starts draining it.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const std::string frame = web_bridge::EncodeRequest({9, "m", std::string(300000, 'y')});
  std::thread writer([&] { EXPECT_TRUE(web_bridge::WriteAll(pair[0], frame)); });
  std::string body;
  ASSERT_TRUE(web_bridge::ReadFrame(pair[1], body));
  writer.join();
  EXPECT_EQ(body, Body(frame));

  // A four-byte header declaring a body larger than ReadFrame accepts; it must fail on the header
  // alone, with no body following.
  const std::string oversized("\xff\xff\xff\x7f", 4);
  ASSERT_TRUE(web_bridge::WriteAll(pair[0], oversized));
  EXPECT_FALSE(web_bridge::ReadFrame(pair[1], body));
  ::close(pair[0]);
  // Once the writing end is closed, ReadFrame reports failure instead of blocking.
  EXPECT_FALSE(web_bridge::ReadFrame(pair[1], body));  // end of stream
  ::close(pair[1]);
}

}  // namespace
