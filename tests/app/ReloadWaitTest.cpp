// When a reload asked for runs, look by look, on times and looks the test
// gives: at once when the file opens, else at the first look that finds it,
// and at the latest when the wait is over.
#include <gtest/gtest.h>

#include <vector>

#include "app/LiveShaders.h"

namespace {

const double R = ReloadWait::kRetrySeconds;
const double W = ReloadWait::kWaitSeconds;

// One pass of the loop: a reload asked for or not, at a time; whether a
// look is due then, what it would see, and whether the reload runs.
struct Pass {
    bool ask;
    double at;
    bool lookDue;
    bool opens;
    bool runs;
};

}  // namespace

TEST(ReloadWaitTest, AReloadRunsOnceTheFileOpensOrTheWaitIsOver) {
    const struct {
        const char* name;
        std::vector<Pass> passes;
    } cases[] = {
        {"nothing asked: no look", {{false, 0.0, false, true, false}, {false, 1.0, false, true, false}}},
        {"the file opens: the reload runs at once, and only once",
         {{true, 10.0, true, true, true}, {false, 10.1, false, true, false}}},
        {"held for a while: a look each retry, the reload at the first that opens",
         {{true, 0.0, true, false, false},
          {false, R / 2, false, false, false},
          {false, R, true, false, false},
          {false, 2 * R, true, true, true},
          {false, 3 * R, false, true, false}}},
        {"never there: the reload runs when the wait is over, and reports what it finds",
         {{true, 0.0, true, false, false}, {false, W - R, true, false, false}, {false, W, true, false, true},
          {false, W + R, false, false, false}}},
        {"asked again while it waits: the wait keeps its start",
         {{true, 0.0, true, false, false}, {true, 2.0, true, false, false}, {false, W, true, false, true}}},
        {"asked again after it ran: a wait of its own",
         {{true, 0.0, true, true, true}, {true, 1.0, true, false, false}, {false, 1.0 + W - R, true, false, false},
          {false, 1.0 + W, true, false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReloadWait wait;
        for (const Pass& pass : c.passes) {
            SCOPED_TRACE(pass.at);
            if (pass.ask) {
                wait.Ask(pass.at);
            }
            ASSERT_EQ(pass.lookDue, wait.LookDue(pass.at));
            if (pass.lookDue) {
                EXPECT_EQ(pass.runs, wait.Looked(pass.at, pass.opens));
                EXPECT_EQ(!pass.runs, wait.Waiting());
            }
        }
    }
}

TEST(ReloadWaitTest, ALongWaitIsSaidOnce) {
    const double S = ReloadWait::kSayAfterSeconds;
    ReloadWait wait;
    EXPECT_FALSE(wait.SayNow(0.0)) << "nothing waits";
    wait.Ask(0.0);
    ASSERT_FALSE(wait.Looked(0.0, false));
    EXPECT_FALSE(wait.SayNow(S - R));
    EXPECT_TRUE(wait.SayNow(S));
    EXPECT_FALSE(wait.SayNow(S + R)) << "said once";
    ASSERT_TRUE(wait.Looked(S + R, true));
    EXPECT_FALSE(wait.SayNow(S + 2 * R)) << "no longer waiting";
}
