// The loop's books: when it may end after a stop, when a regular save is due,
// and that the count of outstanding saves never wraps.
#include "engine/save_ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Op { kRequest, kRegularRequest, kDrop, kFinish, kStop, kLoopStarts };

struct Step {
  Op op;
  std::time_t at;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  std::time_t checkAt;
  bool mayEnd;
  int pending;
  LoopState state;
};

void Apply(SaveLedger& ledger, const Step& step) {
  switch (step.op) {
    case Op::kRequest:
      ledger.Requested(step.at, false);
      break;
    case Op::kRegularRequest:
      ledger.Requested(step.at, true);
      break;
    case Op::kDrop:
      ledger.Dropped();
      break;
    case Op::kFinish:
      ledger.Finished(step.at);
      break;
    case Op::kStop:
      ledger.Stop(step.at);
      break;
    case Op::kLoopStarts:
      ledger.LoopStarts();
      break;
  }
}

TEST(SaveLedgerTest, TheLoopEndsOnlyAfterTheGraceWithNoSaveOutstanding) {
  const std::time_t kStop = 1000;
  const std::time_t kGrace = SaveLedger::kStopGrace;
  const Case cases[] = {
      {"never stopped", {{Op::kLoopStarts, 0}}, kStop + 100, false, 0, LoopState::kRunning},
      {"within the grace",
       {{Op::kLoopStarts, 0}, {Op::kStop, kStop}},
       kStop + kGrace,
       false,
       0,
       LoopState::kStopping},
      {"past the grace",
       {{Op::kLoopStarts, 0}, {Op::kStop, kStop}},
       kStop + kGrace + 1,
       true,
       0,
       LoopState::kStopping},
      {"a save still outstanding",
       {{Op::kStop, kStop}, {Op::kRequest, kStop}},
       kStop + 60,
       false,
       1,
       LoopState::kStopping},
      {"the save written",
       {{Op::kStop, kStop}, {Op::kRequest, kStop}, {Op::kFinish, kStop + 1}},
       kStop + 60,
       true,
       0,
       LoopState::kStopping},
      {"the save dropped by the library",
       {{Op::kStop, kStop}, {Op::kRegularRequest, kStop}, {Op::kDrop, kStop}},
       kStop + 60,
       true,
       0,
       LoopState::kStopping},
      // An answer nobody counted must not hide a later request.
      {"drops never go below zero",
       {{Op::kDrop, 0}, {Op::kFinish, 0}, {Op::kStop, kStop}, {Op::kRequest, kStop}},
       kStop + 60,
       false,
       1,
       LoopState::kStopping},
      {"a stop before the loop starts holds",
       {{Op::kStop, kStop}, {Op::kLoopStarts, kStop}},
       kStop + kGrace + 1,
       true,
       0,
       LoopState::kStopping},
      {"nothing yet", {}, kStop, false, 0, LoopState::kIdle},
  };
  for (const Case& c : cases) {
    SaveLedger ledger;
    for (const Step& step : c.steps) Apply(ledger, step);
    EXPECT_EQ(ledger.LoopMayEnd(c.checkAt), c.mayEnd) << c.what;
    EXPECT_EQ(ledger.Pending(), c.pending) << c.what;
    EXPECT_EQ(ledger.State(), c.state) << c.what;
  }
}

TEST(SaveLedgerTest, ARegularSaveOrAFinishedWriteRestartsTheWait) {
  const std::time_t kInterval = SaveLedger::kSaveInterval;
  struct DueCase {
    const char* what;
    std::vector<Step> steps;
    std::time_t checkAt;
    bool due;
  } cases[] = {
      {"first save after the start", {}, kInterval + 1, true},
      {"just after a regular request", {{Op::kRegularRequest, 100}}, 100 + kInterval, false},
      {"an interval after a regular request", {{Op::kRegularRequest, 100}}, 101 + kInterval, true},
      // A pause's save leaves the regular rhythm alone.
      {"another request", {{Op::kRegularRequest, 100}, {Op::kRequest, 110}}, 101 + kInterval, true},
      {"a write finished later",
       {{Op::kRegularRequest, 100}, {Op::kFinish, 110}},
       101 + kInterval,
       false},
  };
  for (const DueCase& c : cases) {
    SaveLedger ledger;
    for (const Step& step : c.steps) Apply(ledger, step);
    EXPECT_EQ(ledger.SaveDue(c.checkAt), c.due) << c.what;
  }
}

}  // namespace
