// The main loop's pacing in the real program, watched as a user watches it:
// the light keeps its speed while the pointer moves over the window, and a
// paused program draws nothing until something may have changed, and then
// draws again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/Wait.h"

namespace {

// Generous: the program starts on a software driver, perhaps on a loaded machine.
const double kTimeout = 30.0;
const double kPi = 3.141592653589793;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// The light's angle as the picture shows it: its small white sphere stands
// on the orbit of radius 5 about the centre, where a square of half-size 5.5
// fits the window; the ring's spheres stand at 2.5, off that circle. The
// mean direction of the white pixels met on the circle, in the scene's
// sense (y up); false when none is met.
bool LightAngle(const Image& image, double* angle) {
    const double cx = image.width / 2.0, cy = image.height / 2.0;
    const double orbit = 5.0 * (std::min(image.width, image.height) / 2.0) / 5.5;
    double sx = 0.0, sy = 0.0;
    int hits = 0;
    for (int k = 0; k < 1440; k++) {
        const double a = k * kPi / 720.0;
        const int x = static_cast<int>(std::lround(cx + orbit * std::cos(a)));
        const int y = static_cast<int>(std::lround(cy - orbit * std::sin(a)));
        const std::uint8_t* p = image.At(x, y);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
            sx += std::cos(a);
            sy += std::sin(a);
            hits++;
        }
    }
    if (hits == 0) {
        return false;
    }
    *angle = std::atan2(sy, sx);
    return true;
}

// How far the light turns, and in what time, over one stretch of pictures.
struct Turn {
    double radians = 0.0;
    double seconds = 0.0;
};

// Reads the light's angle from a picture every tenth of a second for about
// the time given (a picture costs the machine some milliseconds, which the
// program should not have to share all the time); each step between two
// pictures is taken the short way round, well under half a turn: the light
// turns some 1.2 rad a second at most, and 4.6 times that was the fault.
bool WatchLight(OrvanelProcess* program, double seconds, Turn* turn) {
    Image image;
    double first = 0.0, last = 0.0, angle = 0.0, total = 0.0;
    bool started = false;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    for (auto next = start; next < end; next += std::chrono::milliseconds(100)) {
        std::this_thread::sleep_until(next);
        const auto at = Clock::now();
        if (!program->Grab(&image) || !LightAngle(image, &angle)) {
            continue;
        }
        if (!started) {
            first = Seconds(at);
            started = true;
        } else {
            total += std::remainder(angle - last, 2.0 * kPi);
        }
        last = angle;
        turn->seconds = Seconds(at) - first;
        turn->radians = total;
    }
    return started && turn->seconds > 0.5 * seconds;
}

}  // namespace

// The light turns a fixed step a frame, so its speed is the frame rate's.
// Five rounds of a still pointer and of a pointer moving over the window,
// 2 s each, one after the other, share the machine's ups and downs alike;
// each side's speed is its total turn over its total time, some 9.5 s of
// pictures. What remains between the two: when a picture was taken against
// when its frame was drawn (at most a frame, 1/45 s, at each end of a
// stretch: about 1% a stretch, less over five), the angle read from some
// twenty pixels (under 0.01 rad of some 2 rad a stretch), and what the
// motions cost the machine. On two cores shared with two busy processes the
// two speeds stayed within 4% of each other, inside the 10% allowed; the
// fault this guards against ran 4.6 times as fast.
TEST(FramePacingProgramTest, TheLightKeepsItsSpeedWhileThePointerMoves) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout)) << program->Stderr();
    Image image;
    ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &image));
    double angle = 0.0;
    ASSERT_TRUE(LightAngle(image, &angle)) << "the light's sphere is on its orbit";

    const double kStretch = 2.0;
    Turn still, moving;
    long motions = 0;
    for (int round = 0; round < 5; round++) {
        Turn turn;
        ASSERT_TRUE(WatchLight(program.get(), kStretch, &turn));
        still.radians += turn.radians;
        still.seconds += turn.seconds;
        // Round the centre, over the scene but clear of the light's orbit.
        ASSERT_TRUE(program->StartPointerMotion(400, 300, 60));
        ASSERT_TRUE(WatchLight(program.get(), kStretch, &turn));
        motions += program->StopPointerMotion();
        moving.radians += turn.radians;
        moving.seconds += turn.seconds;
    }
    ASSERT_GT(motions, 400) << "the pointer moved all the while";
    const double stillSpeed = still.radians / still.seconds;
    const double movingSpeed = moving.radians / moving.seconds;
    ASSERT_GT(stillSpeed, 0.1) << "the light turns";
    EXPECT_NEAR(1.0, movingSpeed / stillSpeed, 0.1)
        << "rad/s with the pointer still " << stillSpeed << ", moving " << movingSpeed;

    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}

namespace {

// A mark painted into the window behind the program's back: gone once the
// program draws a frame, there for as long as it draws none.
const int kMarkX = 20, kMarkY = 20, kMarkSide = 40;
const std::uint32_t kMarkColour = 0xff00ff;

bool Marked(const Image& i) {
    const std::uint8_t* p = i.At(kMarkX + kMarkSide / 2, kMarkY + kMarkSide / 2);
    return i.width > 0 && p[0] == 255 && p[1] == 0 && p[2] == 255;
}

// A paused program that has drawn all it owes: a mark survives half a
// second, in which the program used to draw 20 frames. Tried again while
// the program may still be drawing what its start-up or the last step
// asked for.
bool Quiet(OrvanelProcess* program) {
    Image image;
    return WaitUntil(
        [&] {
            return program->Scribble(kMarkX, kMarkY, kMarkSide, kMarkSide, kMarkColour) &&
                   !program->GrabWhen([](const Image& i) { return !Marked(i); }, 0.5, &image);
        },
        kTimeout);
}

}  // namespace

// Each case starts from a quiet paused program with the mark in its
// window. A frame after the case's step paints the whole scene again,
// exactly as before (the light stands still), mark and cover gone.
TEST(FramePacingProgramTest, APausedProgramDrawsAgainOnlyWhenSomethingMayHaveChanged) {
    RunOptions options;
    options.args = {"--set", "paused=on"};
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout)) << program->Stderr();
    Image scene;
    ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &scene));
    ASSERT_TRUE(Quiet(program.get())) << "a paused program draws no frame while nothing changes";

    const struct {
        const char* name;
        std::function<bool(OrvanelProcess*)> step;
        bool draws;
    } cases[] = {
        // X does nothing in the scene; any key may, so it draws.
        {"a key that changes nothing", [](OrvanelProcess* p) { return p->SendKey("x"); }, true},
        {"the window covered and uncovered",
         [](OrvanelProcess* p) {
             Image covered;
             return p->Cover(true) && p->GrabWhen([](const Image& i) { return !Marked(i); }, kTimeout, &covered) &&
                    p->Cover(false);
         },
         true},
        // With the panel hidden the pointer changes nothing. It goes on
        // moving while the mark is watched for a second: some 500 motions,
        // in which the old loop drew 200 frames.
        {"the pointer moving over the scene", [](OrvanelProcess* p) { return p->StartPointerMotion(400, 300, 60); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Quiet(program.get()));
        ASSERT_TRUE(c.step(program.get()));
        Image image;
        if (c.draws) {
            EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb == scene.rgb; }, kTimeout, &image))
                << "the whole scene, drawn again";
        } else {
            EXPECT_FALSE(program->GrabWhen([](const Image& i) { return !Marked(i); }, 1.0, &image))
                << "no frame drawn";
            EXPECT_GT(program->StopPointerMotion(), 100);
        }
    }
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}
