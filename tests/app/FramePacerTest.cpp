// The main loop's pacing decisions, pass by pass, on times the test gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FramePacer.h"

namespace {

// One sixtieth of a second, about 16.7 ms; the expected times below are built from it.
const double P = FramePacer::kFramePeriod;

// One pass of the loop as main runs it: the frames the events ask for, then
// whether it draws at `at`, then the time-out of the wait that begins at
// `waitAt` (a frame takes some milliseconds).
struct Pass {
    // A request is held until its frames are drawn, and overlapping requests do not add up: 3,
    // then 1 two passes later, gives three frames in all, not four.
    int change;
    bool animating;
    double at;
    bool draws;
    // After a drawn frame the next period counts from here, not from `at`: drawn at 0.0 with the
    // wait at 0.005, the next frame is due at 0.005 + P.
    double waitAt;
    // The rest of the period while a frame is owed, but at least kWakeSlack; P when none is owed.
    double timeout;
};

}  // namespace

TEST(FramePacerTest, DrawsAtMostOneFrameAPeriodAndNoneWhileNothingChanges) {
    // Two cases bracket the slack: a wake 0.4 ms before the period's end draws, one 0.6 ms before
    // it does not.
    const struct {
        const char* name;
        std::vector<Pass> passes;
    } cases[] = {
        {"the light in motion, no events: a frame and a full period each pass, as always",
         {{0, true, 0.0, true, 0.005, P},
          {0, true, 0.005 + P, true, 0.010 + P, P},
          {0, true, 0.010 + 2 * P, true, 0.015 + 2 * P, P}}},
        {"woken early by the pointer: the rest of the period, then the frame",
         {{0, true, 0.0, true, 0.005, P},
          {0, true, 0.008, false, 0.008, 0.005 + P - 0.008},
          {0, true, 0.015, false, 0.015, 0.005 + P - 0.015},
          {0, true, 0.005 + P, true, 0.010 + P, P}}},
        {"woken within the slack of the period's end: the frame at once",
         {{0, true, 0.0, true, 0.005, P}, {0, true, 0.005 + P - 0.0004, true, 0.010 + P, P}}},
        {"woken early with a frame due in the slack: a wait of the slack, never of nothing",
         {{0, true, 0.0, true, 0.005, P}, {0, true, 0.005 + P - 0.0006, false, 0.005 + P - 0.0001,
                                            FramePacer::kWakeSlack}}},
        {"paused from the start: the first frame, then none, the watch read each period",
         {{0, false, 0.0, true, 0.005, P}, {0, false, 0.005 + P, false, 0.005 + P, P}, {0, false, 0.1, false, 0.1, P}}},
        {"paused, a key long after the last frame: drawn at once, then quiet again",
         {{0, false, 0.0, true, 0.005, P}, {0, false, 0.5, false, 0.5, P},
          {1, false, 0.51, true, 0.515, P}, {0, false, 0.515 + P, false, 0.515 + P, P}}},
        {"paused, a key right after a frame: drawn when the period ends",
         {{0, false, 0.0, true, 0.005, P},
          {1, false, 0.008, false, 0.008, 0.005 + P - 0.008},
          {0, false, 0.005 + P, true, 0.010 + P, P},
          {0, false, 0.010 + 2 * P, false, 0.010 + 2 * P, P}}},
        {"paused, the panel's input: the frames it asks for, one a period",
         {{0, false, 0.0, true, 0.005, P},
          {3, false, 0.5, true, 0.505, P},
          {0, false, 0.505 + P, true, 0.510 + P, P},
          {1, false, 0.510 + 2 * P, true, 0.515 + 2 * P, P},  // within the three
          {0, false, 0.515 + 3 * P, false, 0.515 + 3 * P, P}}},
        {"paused, events that ask for nothing: no frame",
         {{0, false, 0.0, true, 0.005, P}, {0, false, 0.3, false, 0.3, P}, {0, false, 0.31, false, 0.31, P}}},
        {"the light resumed: every period again",
         {{0, false, 0.0, true, 0.005, P}, {0, false, 0.5, false, 0.5, P},
          {0, true, 0.51, true, 0.515, P}, {0, true, 0.515 + P, true, 0.520 + P, P}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pacer already owes one frame, so the paused cases draw at 0.0 with no change
        // asked for.
        FramePacer pacer;
        int n = 0;
        for (const Pass& pass : c.passes) {
            SCOPED_TRACE("pass " + std::to_string(n++));
            // Before DrawNow, so that a key's frame can be drawn in the same pass, as at 0.51.
            pacer.Change(pass.change);
            EXPECT_EQ(pass.draws, pacer.DrawNow(pass.at, pass.animating));
            const double timeout = pacer.WaitTimeout(pass.waitAt);
            // Entries written as P must match to the bit; the others come from sums and
            // differences of times, so they may differ by a few units of rounding.
            if (pass.timeout == P) {
                EXPECT_EQ(P, timeout) << "exactly the loop's time-out";
            } else {
                EXPECT_DOUBLE_EQ(pass.timeout, timeout);
            }
        }
    }
}

// After a frame the wait is the loop's time-out to the bit, whatever the time.
TEST(FramePacerTest, TheWaitAfterAFrameIsTheFixedTimeOut) {
    EXPECT_EQ(0.016666666666666666, FramePacer::kFramePeriod);
    FramePacer pacer;
    for (double at : {0.0, 1.0 / 3.0, 12345.678}) {
        // Nothing is animating, so without this the second and third rounds would owe no frame and
        // the assertion would stop the test.
        pacer.Change(1);
        ASSERT_TRUE(pacer.DrawNow(at + 1.0, false));
        // At 12346.679 a time-out worked out as due time less present time would lose low bits of
        // the period and fail here.
        EXPECT_EQ(0.016666666666666666, pacer.WaitTimeout(at + 1.001));
    }
}
