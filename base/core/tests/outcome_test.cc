#include "base/core/outcome.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Outcome, FailureFromErrnoSaysWhatAndWhy) {
  const Outcome failed = Outcome::FromErrno("cannot open dl.ini", ENOSPC);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.message(), std::string("cannot open dl.ini: ") + std::strerror(ENOSPC));
  EXPECT_EQ(failed.system_error(), ENOSPC);

  const Outcome plain = Outcome::Error("refused");
  EXPECT_FALSE(plain);
  EXPECT_EQ(plain.system_error(), 0);
  EXPECT_TRUE(Outcome::Ok());
  EXPECT_TRUE(Outcome().message().empty());
}

Result<std::vector<char>> Bytes(bool present) {
  if (!present) return Outcome::Error("no file");
  return std::vector<char>{'a', '\0', 'b'};
}

TEST(Result, HoldsTheValueOrWhyThereIsNone) {
  const Result<std::vector<char>> got = Bytes(true);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[1], '\0');

  const Result<std::vector<char>> none = Bytes(false);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.outcome().message(), "no file");
}

}  // namespace
