// The HTTP library is set up once per process, as the program does at start-up.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "usage_report.h"

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_ALL);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // As the program does: the library goes only when no report is still out.
  if (StopUsageReports(std::chrono::milliseconds(0))) curl_global_cleanup();
  return result;
}
