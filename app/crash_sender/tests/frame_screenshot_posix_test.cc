// The crash report's picture from the frame a crashed program kept of its own
// last paint, read out of another process (Wayland lets nobody read windows).
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/crash_sender/frame_screenshot.h"
#include "base/core/painted_frame.h"
#include "tests/support/sandbox.h"

namespace {

constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kBlue = 0xff0000ff;

// A frame as the toolkit keeps one: blue, with a red square in the middle and
// stride padding after each row.
struct KeptFrame {
  static constexpr std::uint32_t kWidth = 64, kHeight = 48, kStride = 64 * 4 + 16;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kStride * kHeight, 0xee);
  PaintedFrameRecord record;

  KeptFrame() {
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        const bool middle = x >= 16 && x < 48 && y >= 12 && y < 36;
        const std::uint32_t pixel = middle ? kRed : kBlue;
        std::memcpy(&pixels[y * kStride + x * 4], &pixel, 4);
      }
    record.pixels = reinterpret_cast<std::uintptr_t>(pixels.data());
    record.width = kWidth;
    record.height = kHeight;
    record.stride = kStride;
  }
};

// A process that holds a copy of frame at the same addresses (fork copies the
// address space) until it is killed.
class FrameHolder {
 public:
  FrameHolder() {
    pid_ = ::fork();
    if (pid_ == 0) {
      for (;;) ::pause();
    }
  }
  ~FrameHolder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_;
};

class FrameScreenshotTest : public testing_support::SandboxTest {};

TEST_F(FrameScreenshotTest, TheKeptFrameOfAnotherProcessBecomesTheJpeg) {
  KeptFrame frame;
  FrameHolder holder;
  const auto file = Sandbox() / "screenshot.jpg";
  const Outcome saved = SaveProcessFrameAsJpeg(
      holder.pid(), reinterpret_cast<std::uintptr_t>(&frame.record), 95, file);
  ASSERT_TRUE(saved) << saved.message();

  GdkPixbuf* picture = gdk_pixbuf_new_from_file(file.c_str(), nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(picture), 64);
  EXPECT_EQ(gdk_pixbuf_get_height(picture), 48);
  auto at = [&](int x, int y) {
    const guchar* p = gdk_pixbuf_get_pixels(picture) + y * gdk_pixbuf_get_rowstride(picture) +
                      x * gdk_pixbuf_get_n_channels(picture);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  auto near = [](std::vector<int> got, std::vector<int> want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 24) return false;
    return true;
  };
  EXPECT_TRUE(near(at(32, 24), {255, 0, 0})) << "the middle is red";
  EXPECT_TRUE(near(at(4, 4), {0, 0, 255})) << "the edge is blue";
  g_object_unref(picture);
}

// Whatever the address holds, the sender says why and writes nothing.
TEST_F(FrameScreenshotTest, ARecordThatIsNoSaneFrameGivesNoPicture) {
  KeptFrame frame;
  PaintedFrameRecord wrongMagic = frame.record;
  wrongMagic.magic = 0;
  PaintedFrameRecord empty = frame.record;
  empty.width = 0;
  PaintedFrameRecord narrowStride = frame.record;
  narrowStride.stride = KeptFrame::kWidth * 4 - 4;
  PaintedFrameRecord huge = frame.record;
  huge.width = huge.height = 100000;
  huge.stride = 400000;
  PaintedFrameRecord pixelsGone = frame.record;
  pixelsGone.pixels = 16;
  FrameHolder holder;
  const struct {
    const char* what;
    std::uint64_t address;
  } cases[] = {
      {"no address", 0},
      {"an unmapped address", 16},
      {"another structure", reinterpret_cast<std::uintptr_t>(&wrongMagic)},
      {"an empty frame", reinterpret_cast<std::uintptr_t>(&empty)},
      {"rows wider than their stride", reinterpret_cast<std::uintptr_t>(&narrowStride)},
      {"a frame bigger than any screen", reinterpret_cast<std::uintptr_t>(&huge)},
      {"pixels that are gone", reinterpret_cast<std::uintptr_t>(&pixelsGone)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = Sandbox() / "screenshot.jpg";
    const Outcome saved = SaveProcessFrameAsJpeg(holder.pid(), c.address, 95, file);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.message().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
