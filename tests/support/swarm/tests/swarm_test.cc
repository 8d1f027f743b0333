#include "tests/support/swarm/swarm.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include "tests/support/sandbox.h"
#include "tools/demo_game/demo_game.h"

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* sink) {
  static_cast<std::string*>(sink)->append(data, size * count);
  return size * count;
}

class SwarmTest : public testing_support::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    game_.payloadParent = Sandbox() / "payload";
    game_.torrentFile = Sandbox() / "game.torrent";
    game_.totalBytes = 6 * 1024 * 1024;
    game_.trackerPort = swarm::FreeTcpPort();
    game_.webSeedPort = swarm::FreeTcpPort();
    Outcome generated = demo_game::Generate(game_);
    ASSERT_TRUE(generated) << generated.message();
  }
  demo_game::Options game_;
};

TEST_F(SwarmTest, SeedersReachTheTrackerAndTheWebSeedHonoursRanges) {
  swarm::Options options;
  options.torrent = game_.torrentFile;
  options.payloadParent = game_.payloadParent;
  options.workFolder = Sandbox() / "swarm";
  options.ariaSeeders = 2;
  auto started = swarm::Swarm::Start(options);
  ASSERT_TRUE(started) << started.outcome().message();
  auto& running = *started;
  EXPECT_EQ(running->ScrapeComplete(), 2);
  ASSERT_EQ(running->SeederEndpoints().size(), 2u);
  EXPECT_EQ(running->SeederEndpoints()[0].rfind("127.0.0.2:", 0), 0u);

  // A web seed must answer byte ranges, not whole files.
  const std::string path = "data/data_001.pak";
  std::string expected = demo_game::FileContent(path, 3 * 1024 * 1024).substr(1000, 5000);
  CURL* curl = curl_easy_init();
  std::string body;
  std::string url = demo_game::WebSeedUrl(game_) + demo_game::kDefaultName + "/" + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_RANGE, "1000-5999");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  EXPECT_EQ(status, 206);
  EXPECT_EQ(body, expected);
  EXPECT_TRUE(testing_support::WaitFor([&] { return running->WebSeedRequests() == 1; },
                                       std::chrono::seconds(5)));

  running->StopSeeders();
  EXPECT_TRUE(running->SeederEndpoints().empty());
}

TEST_F(SwarmTest, AnotherTorrentIsNotServed) {
  swarm::Options options;
  options.torrent = game_.torrentFile;
  options.payloadParent = game_.payloadParent;
  options.ariaSeeders = 0;
  options.webSeed = false;
  auto started = swarm::Swarm::Start(options);
  ASSERT_TRUE(started) << started.outcome().message();
  auto& running = *started;
  EXPECT_EQ(running->ScrapeComplete(), 0);
  // The port is ours now; a second swarm on it must say so rather than hang.
  auto second = swarm::Swarm::Start(options);
  EXPECT_FALSE(second);
  const std::string& error = second.outcome().message();
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
}

}  // namespace
