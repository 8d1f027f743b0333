// As the program does at exit: the sender thread is stopped before the process ends.
#include <gtest/gtest.h>

#include "report/usage_report.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  (void)StopUsageReports(std::chrono::milliseconds(0));  // a test left hanging ends with us
  return result;
}
