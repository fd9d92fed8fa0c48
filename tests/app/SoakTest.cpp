// The soak: a long run of mesh rebuilds while the other commands toggle, and
// the trend of the program's resident memory through it. The leak it exists
// to catch is an OpenGL object that a rebuild leaves behind; the smallest,
// one sphere's buffers at mesh 8, holds about 3 kB. (Heap leaks of the
// program's own code are memcheck's job.) AddressSanitizer holds freed
// memory back on purpose, so only the plain build runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/MemoryTrend.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/SceneDrawn.h"

namespace {

const double kTimeout = 60.0;

// M on every press; on every fifth press one of P, W and L in turn. The
// program's state (mesh size, program, fill, light) repeats every 30 presses,
// and the resident memory depends on it by up to a few MB, so readings are
// taken after whole cycles only: every reading sees the same state.
const int kCycle = 30;
const int kWarmUpPresses = 2 * kCycle;
const int kPressesPerReading = 3 * kCycle;
// After the warm-up, then after every 90 rebuilds: 99 s of rebuilds in all.
const int kReadings = 12;

}  // namespace

TEST(SoakTest, ResidentMemoryDoesNotGrowWithRebuilds) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    Image image;
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &image));

    const char* toggles[] = {"p", "w", "l"};
    int presses = 0;
    // A key that cannot be typed means the program has gone: say how.
    auto gone = [&]() {
        int status = -1;
        const bool ended = program->WaitForExit(5, &status);
        return "after " + std::to_string(presses) + " presses the program " +
               (ended ? "ended with status " + std::to_string(status) : std::string("does not take keys")) +
               "; standard error:\n" + program->Stderr();
    };
    auto press = [&](int count) {
        for (int i = 0; i < count; i++, presses++) {
            ASSERT_TRUE(program->SendKey("m")) << gone();
            if (presses % 5 == 0) {
                ASSERT_TRUE(program->SendKey(toggles[(presses / 5) % 3])) << gone();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    // A settled reading: the least of ten over a second with no key pressed,
    // since a single reading right after a 32 x 32 rebuild can sit MBs above.
    auto settledKb = [&]() {
        long least = -1;
        for (int i = 0; i < 10; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long kb = program->ResidentKb();
            least = least < 0 || kb < least ? kb : least;
        }
        return least;
    };

    // The driver compiles and keeps code for each state it meets (filled or
    // lines, each program, each mesh size): the warm-up meets them all.
    press(kWarmUpPresses);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<long> readings;
    std::string recorded;
    for (int r = 0; r < kReadings; r++) {
        if (r > 0) {
            press(kPressesPerReading);
            ASSERT_FALSE(HasFatalFailure());
        }
        readings.push_back(settledKb());
        ASSERT_GT(readings.back(), 0);
        recorded += (r > 0 ? " " : "") + std::to_string(readings.back());
    }
    // The bound and why it is where it is: MemoryTrend.h.
    const double growth = FittedGrowthPerUnit(readings, kPressesPerReading);
    RecordProperty("readings_kb", recorded);
    RecordProperty("growth_kb_per_rebuild", std::to_string(growth));
    EXPECT_TRUE(SoakGrowthAcceptable(readings, kPressesPerReading))
        << "resident memory grew by " << growth << " kB per rebuild (bound " << kSoakBoundKbPerRebuild
        << "); readings every " << kPressesPerReading << " rebuilds (kB): " << recorded;

    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}
