// When a full disk pauses the download and when it goes on: the decisions on
// their own, with the disk's figures and the clock played by the test.
#include "engine/shortage_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = ShortageWatch::Clock;
using Step = ShortageWatch::Step;

constexpr std::int64_t kLeft = 1000;
const RoomLeft kPlenty{1 << 20, 1000};
const RoomLeft kNoFiles{1 << 20, 0};
const RoomLeft kFewBytes{400, 1000};

TEST(JudgeRoom, TellsWhatIsMissing) {
  struct Row {
    const char* what;
    WriteFailure failure;
    std::int64_t left;
    RoomLeft room;
    DiskShortageKind kind;
    std::int64_t bytesNeeded;
  } rows[] = {
      {"the rest does not fit", WriteFailure::kNoSpace, kLeft, kFewBytes, DiskShortageKind::kBytes,
       600},
      {"a short read after a cut write", WriteFailure::kOther, kLeft, kFewBytes,
       DiskShortageKind::kBytes, 600},
      {"no inode left, bytes to spare", WriteFailure::kNoSpace, kLeft, kNoFiles,
       DiskShortageKind::kNoFreeFiles, 0},
      {"a missing file where none can be made", WriteFailure::kOther, kLeft, kNoFiles,
       DiskShortageKind::kNoFreeFiles, 0},
      {"no inode and no bytes", WriteFailure::kNoSpace, kLeft, RoomLeft{10, 0},
       DiskShortageKind::kNoFreeFiles, 0},
      {"over quota, the disk shows room", WriteFailure::kOverQuota, kLeft, kPlenty,
       DiskShortageKind::kQuota, 0},
      {"refused although the disk shows room", WriteFailure::kNoSpace, kLeft, kPlenty,
       DiskShortageKind::kQuota, 0},
      {"a file system without an inode table", WriteFailure::kOther, kLeft, RoomLeft{1 << 20, -1},
       DiskShortageKind::kNone, 0},
      {"a folder that cannot be asked", WriteFailure::kOther, kLeft, RoomLeft{},
       DiskShortageKind::kNone, 0},
      {"some other failure with room", WriteFailure::kOther, kLeft, kPlenty,
       DiskShortageKind::kNone, 0},
  };
  for (const Row& row : rows) {
    const DiskShortage judged = JudgeRoom(row.failure, row.left, row.room);
    EXPECT_EQ(judged.kind, row.kind) << row.what;
    EXPECT_EQ(judged.bytesNeeded, row.bytesNeeded) << row.what;
  }
}

// Plays the loop's two-second cycle from start for span; returns the cycles
// at which the download was resumed.
std::vector<int> Cycles(ShortageWatch& watch, Clock::time_point& now, Clock::duration span,
                        const RoomLeft& room) {
  std::vector<int> resumes;
  for (int cycle = 1; cycle * 2s <= span; ++cycle) {
    now += 2s;
    if (watch.Recheck(kLeft, room, now) == Step::kRoomBack) resumes.push_back(cycle);
  }
  return resumes;
}

TEST(ShortageWatch, NothingChangedOnTheDiskMeansNoResume) {
  struct Row {
    const char* what;
    WriteFailure failure;
    RoomLeft room;
    DiskShortageKind kind;
  } rows[] = {
      {"no inode left", WriteFailure::kNoSpace, kNoFiles, DiskShortageKind::kNoFreeFiles},
      {"the rest does not fit", WriteFailure::kNoSpace, kFewBytes, DiskShortageKind::kBytes},
  };
  for (const Row& row : rows) {
    ShortageWatch watch;
    Clock::time_point now{};
    ASSERT_TRUE(watch.OnFailure(row.failure, kLeft, row.room, now)) << row.what;
    EXPECT_EQ(watch.Shortage().kind, row.kind) << row.what;
    // The burst that follows the first failure: missing files, short reads.
    EXPECT_TRUE(watch.OnFailure(WriteFailure::kOther, kLeft, row.room, now)) << row.what;
    EXPECT_EQ(Cycles(watch, now, 10min, row.room), std::vector<int>{}) << row.what;
    EXPECT_EQ(watch.Shortage().kind, row.kind) << row.what;
    // The player frees room: the next cycle goes on.
    EXPECT_EQ(Cycles(watch, now, 2s, kPlenty), std::vector<int>{1}) << row.what;
    EXPECT_EQ(watch.Shortage().kind, DiskShortageKind::kNone) << row.what;
  }
}

TEST(ShortageWatch, FreedBytesWithoutFreeFilesAreNotEnough) {
  ShortageWatch watch;
  Clock::time_point now{};
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, RoomLeft{10, 0}, now));
  EXPECT_EQ(Cycles(watch, now, 20s, RoomLeft{1 << 20, 0}), std::vector<int>{});
  // Files again but now too few bytes: still paused, now for bytes.
  EXPECT_EQ(Cycles(watch, now, 4s, RoomLeft{10, 50}), std::vector<int>{});
  EXPECT_EQ(watch.Shortage().kind, DiskShortageKind::kBytes);
  EXPECT_EQ(watch.Shortage().bytesNeeded, kLeft - 10);
  EXPECT_EQ(Cycles(watch, now, 2s, kPlenty), std::vector<int>{1});
}

TEST(ShortageWatch, AQuotaIsRetriedSlowlyAndEverMoreSlowly) {
  ShortageWatch watch;
  Clock::time_point now{};
  std::vector<Clock::duration> waits;
  for (int round = 0; round < 7; ++round) {
    const Clock::time_point paused = now;
    ASSERT_TRUE(watch.OnFailure(WriteFailure::kOverQuota, kLeft, kPlenty, now));
    EXPECT_EQ(watch.Shortage().kind, DiskShortageKind::kQuota);
    // Nothing shows whether the quota has room: a retry once the wait is over.
    while (watch.Recheck(kLeft, kPlenty, now += 2s) != Step::kRoomBack) {
    }
    waits.push_back(now - paused);
    // The retry fails at once.
  }
  const std::vector<Clock::duration> expected = {30s, 60s, 120s, 240s, 480s, 600s, 600s};
  ASSERT_EQ(waits.size(), expected.size());
  for (std::size_t i = 0; i < waits.size(); ++i)
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(waits[i]).count(),
              std::chrono::duration_cast<std::chrono::seconds>(expected[i]).count())
        << "retry " << i;
}

TEST(ShortageWatch, AResumeThatFillsTheDiskAgainSoonMakesTheNextWaitLonger) {
  ShortageWatch watch;
  Clock::time_point now{};
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
  EXPECT_EQ(Cycles(watch, now, 2s, kPlenty), std::vector<int>{1});
  // Full again at once (another program took the room): the room shows at
  // once, yet the resume waits twice as long.
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
  EXPECT_EQ(Cycles(watch, now, 4s, kPlenty), std::vector<int>{2});
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
  EXPECT_EQ(Cycles(watch, now, 8s, kPlenty), std::vector<int>{4});
  // Long after the last resume the waits start afresh.
  now += ShortageWatch::kCalm;
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
  EXPECT_EQ(Cycles(watch, now, 2s, kPlenty), std::vector<int>{1});
  // So does the player's resume.
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
  watch.Release();
  ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
  EXPECT_EQ(Cycles(watch, now, 2s, kPlenty), std::vector<int>{1});
}

TEST(ShortageWatch, AFailureQueuedBeforeThePlayersPauseCannotUndoIt) {
  struct Row {
    const char* what;
    bool fullBefore;  // paused for a full disk when the player paused
  } rows[] = {{"while downloading", false}, {"while paused for a full disk", true}};
  for (const Row& row : rows) {
    ShortageWatch watch;
    Clock::time_point now{};
    if (row.fullBefore) {
      ASSERT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now));
    }
    watch.Hold();
    // The late failure is a full disk's, so it is not reported; it arms nothing.
    EXPECT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now)) << row.what;
    EXPECT_FALSE(watch.Waiting()) << row.what;
    EXPECT_EQ(watch.Shortage().kind, DiskShortageKind::kNone) << row.what;
    EXPECT_EQ(Cycles(watch, now, 1min, kPlenty), std::vector<int>{}) << row.what;
    // Another program's failure is still the player's to see.
    EXPECT_FALSE(watch.OnFailure(WriteFailure::kOther, kLeft, kPlenty, now)) << row.what;
    // The player's resume: a full disk counts again.
    watch.Release();
    EXPECT_TRUE(watch.OnFailure(WriteFailure::kNoSpace, kLeft, kFewBytes, now)) << row.what;
    EXPECT_TRUE(watch.Waiting()) << row.what;
  }
}

}  // namespace
