// The soak: a minute of mesh rebuilds while the other commands toggle, and
// the program's resident memory afterwards. AddressSanitizer holds freed
// memory back on purpose, so only the plain build runs it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "OrvanelProcess.h"

namespace {

const double kTimeout = 60.0;

bool SceneDrawn(const Image& i) { return i.width > 0 && i.At(i.width / 2 + 136, i.height / 2)[0] > 60; }

}  // namespace

TEST(SoakTest, AMinuteOfRebuildsKeepsItsMemory) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    Image image;
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &image));
    // M every 100 ms; every half second one of P, W and L in turn.
    const char* toggles[] = {"p", "w", "l"};
    auto soak = [&](int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int i = 0; std::chrono::steady_clock::now() < end; i++) {
            ASSERT_TRUE(program->SendKey("m"));
            if (i % 5 == 0) {
                ASSERT_TRUE(program->SendKey(toggles[(i / 5) % 3]));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    // The driver compiles and keeps code for each state it meets (filled or
    // lines, each program, each mesh size): the first seconds meet them all.
    // Resident memory swings by several MB while rebuilds come and go (a
    // single reading after a 32 x 32 rebuild can be 7 MB above the next), so
    // it is read with no key pressed for a second: the least of ten readings.
    auto settledKb = [&]() {
        long least = -1;
        for (int i = 0; i < 10; i++) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long kb = program->ResidentKb();
            least = least < 0 || kb < least ? kb : least;
        }
        return least;
    };
    soak(6);
    const long startKb = settledKb();
    ASSERT_GT(startKb, 0);
    soak(60);
    const long endKb = settledKb();
    RecordProperty("growth_kb", static_cast<int>(endKb - startKb));
    EXPECT_LE(endKb - startKb, 2048) << "resident memory grew from " << startKb << " kB to " << endKb << " kB";
    ASSERT_TRUE(program->SendKey("Escape"));
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ("", program->Stderr());
}
