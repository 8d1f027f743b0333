#include "report/post_form.h"

#include <gtest/gtest.h>

#include "tests/support/http/http_recorder.h"

namespace {

using testing_support::HttpRecorder;

TEST(PostFormTest, SendsTheBodyAndIgnoresTheAnswersStatus) {
  HttpRecorder server;
  server.AnswerWith(500, "broken");
  EXPECT_TRUE(PostForm(server.Url("/client/downloader").c_str(), "a=1&b=2"));
  ASSERT_TRUE(server.WaitForRequests(1, std::chrono::seconds(10)));
  const auto request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "a=1&b=2");
  EXPECT_EQ(request.content_type, "application/x-www-form-urlencoded");
  EXPECT_FALSE(request.Header("User-Agent").has_value());  // no text of its own
}

TEST(PostFormTest, FailuresAreValuesNotWaits) {
  HttpRecorder server;
  server.Hang();
  const PostLimits shortLimits{std::chrono::milliseconds(300), std::chrono::milliseconds(600)};
  const std::string hung = server.Url("/x");
  const Outcome silent = PostForm(hung.c_str(), "k=v", shortLimits);
  server.GoDown();
  const Outcome refused = PostForm(hung.c_str(), "k=v", shortLimits);
  const Outcome noAddress = PostForm(nullptr, "k=v");
  const Outcome noBody = PostForm(hung.c_str(), nullptr);
  for (const Outcome* failed : {&silent, &refused, &noAddress, &noBody}) {
    EXPECT_FALSE(failed->ok());
    EXPECT_FALSE(failed->message().empty());  // the log can say why
  }
}

}  // namespace
