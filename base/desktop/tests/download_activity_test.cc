// When the machine must stay awake, when docks show a bar and when a finished
// download is worth a notification, from sequences of the window's news.
#include "base/desktop/download_activity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desktop {
namespace {

enum class Step {
  kStart,
  kPause,
  kResume,
  kChecking,
  kDownloading,
  kSeeding,
  kFinish,
  kFail,
  kClose
};

void Apply(DownloadActivity& activity, Step step) {
  switch (step) {
    case Step::kStart:
      activity.Observe(true, false);
      break;
    case Step::kPause:
      activity.Observe(true, true);
      break;
    case Step::kResume:
      activity.Observe(true, false);
      break;
    case Step::kChecking:
      activity.ObserveStatus(torrent_state::kCheckingFiles, 0.1);
      break;
    case Step::kDownloading:
      activity.ObserveStatus(torrent_state::kDownloading, 0.5);
      break;
    case Step::kSeeding:
      activity.ObserveStatus(torrent_state::kSeeding, 1.0);
      break;
    case Step::kFinish:
      activity.Finish();
      break;
    case Step::kFail:
      activity.Fail();
      break;
    case Step::kClose:
      activity.Close();
      break;
  }
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  bool keepsAwake;
  bool showsProgress;
};

using S = Step;
const Case kCases[] = {
    {"nothing started", {}, false, false},
    {"status before any start", {S::kDownloading}, false, false},
    {"just started, no status yet", {S::kStart}, true, true},
    {"checking the data", {S::kStart, S::kChecking}, true, true},
    {"downloading", {S::kStart, S::kDownloading}, true, true},
    {"paused while downloading", {S::kStart, S::kDownloading, S::kPause}, false, true},
    {"paused, then a status record", {S::kStart, S::kPause, S::kDownloading}, false, true},
    {"resumed", {S::kStart, S::kDownloading, S::kPause, S::kResume}, true, true},
    {"seeding before the finish notice", {S::kStart, S::kSeeding}, false, true},
    {"finished", {S::kStart, S::kDownloading, S::kFinish}, false, false},
    // A late record of the downloading state must not take the lock again.
    {"finished, then a late record", {S::kStart, S::kFinish, S::kDownloading}, false, false},
    {"finished, then resumed for seeding", {S::kStart, S::kFinish, S::kResume}, false, false},
    {"torrent error", {S::kStart, S::kDownloading, S::kFail}, false, false},
    {"closing while downloading", {S::kStart, S::kDownloading, S::kClose}, false, false},
    {"closing, then a record", {S::kStart, S::kClose, S::kDownloading}, false, false},
};

TEST(DownloadActivityTest, KeepsAwakeOnlyWhileDataMoves) {
  for (const Case& c : kCases) {
    DownloadActivity activity;
    for (Step step : c.steps) Apply(activity, step);
    EXPECT_EQ(activity.KeepsAwake(), c.keepsAwake) << c.name;
    EXPECT_EQ(activity.ShowsProgress(), c.showsProgress) << c.name;
  }
}

TEST(DownloadActivityTest, EveryDownloadingStateKeepsAwakeAndTheEndStatesDoNot) {
  const struct {
    int state;
    bool keepsAwake;
  } states[] = {
      {torrent_state::kCheckingFiles, true},      {torrent_state::kDownloadingMetadata, true},
      {torrent_state::kDownloading, true},        {torrent_state::kFinished, false},
      {torrent_state::kSeeding, false},           {torrent_state::kAllocating, true},
      {torrent_state::kCheckingResumeData, true}, {42, false},
  };
  for (const auto& row : states) {
    DownloadActivity activity;
    activity.Observe(true, false);
    activity.ObserveStatus(row.state, 0.3);
    EXPECT_EQ(activity.KeepsAwake(), row.keepsAwake) << "state " << row.state;
  }
}

TEST(DownloadActivityTest, OnlyTheFirstFinishCountsAndShowsAFullBar) {
  DownloadActivity activity;
  activity.Observe(true, false);
  activity.ObserveStatus(torrent_state::kDownloading, 0.97);
  EXPECT_TRUE(activity.Finish());
  EXPECT_FALSE(activity.Finish());
  EXPECT_DOUBLE_EQ(activity.Progress(), 1.0);
}

TEST(DownloadActivityTest, ProgressStaysWithinTheBar) {
  DownloadActivity activity;
  for (const auto& [given, kept] :
       {std::pair{-0.5, 0.0}, {0.0, 0.0}, {0.25, 0.25}, {1.0, 1.0}, {1.7, 1.0}}) {
    activity.ObserveStatus(torrent_state::kDownloading, given);
    EXPECT_DOUBLE_EQ(activity.Progress(), kept) << given;
  }
}

TEST(PlayerLooksElsewhereTest, MinimisedOrInactiveWindows) {
  const struct {
    WindowPresence presence;
    bool elsewhere;
  } rows[] = {
      {{false, true}, false},  // in front and active: the player sees the finish page
      {{false, false}, true},  // another window is active
      {{true, false}, true},   // minimised
      {{true, true}, true},    // minimised keeps the focus on some window managers
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PlayerLooksElsewhere(row.presence), row.elsewhere)
        << row.presence.iconified << row.presence.active;
  }
}

TEST(ProgressSignalFilterTest, SendsChangesOfVisibilityAndVisibleSteps) {
  using U = ProgressSignalFilter::Update;
  const struct {
    U update;
    bool sent;
    const char* why;
  } steps[] = {
      {{0.0, false}, false, "a bar never shown needs no hiding"},
      {{0.0, true}, true, "first showing"},
      {{0.0, true}, false, "nothing changed"},
      {{0.0005, true}, false, "less than a thousandth"},
      {{0.0012, true}, true, "a thousandth moved"},
      {{0.5, true}, true, "a big step"},
      {{0.5, false}, true, "hidden"},
      {{0.7, false}, false, "moves of a hidden bar"},
      {{0.7, true}, true, "shown again"},
  };
  ProgressSignalFilter filter;
  for (const auto& step : steps) EXPECT_EQ(filter.ShouldSend(step.update), step.sent) << step.why;
}

}  // namespace
}  // namespace desktop
