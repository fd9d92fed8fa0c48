// The real program under stress: every key several times and two resizes
// with Mesa's own error reporting on, and a burst of 5 000 key events.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/SceneDrawn.h"

namespace {

const double kTimeout = 60.0;

std::unique_ptr<OrvanelProcess> StartShowing(const RunOptions& options = RunOptions()) {
    auto program = OrvanelProcess::Start(options);
    Image image;
    if (!program || !program->WaitForWindow(kTimeout) || !program->GrabWhen(SceneDrawn, kTimeout, &image)) {
        ADD_FAILURE() << "the scene did not appear";
        return nullptr;
    }
    return program;
}

// Waits for a new frame, in which the light has moved on; while the light
// is paused, for at most a fifth of a second.
void NextFrame(OrvanelProcess& program) {
    Image first, next;
    ASSERT_TRUE(program.Grab(&first));
    program.GrabWhen([&](const Image& i) { return i.rgb != first.rgb; }, 0.2, &next);
}

}  // namespace

TEST(SoundnessTest, AScriptedSessionRaisesNoOpenGLError) {
    RunOptions options;
    options.env = {{"MESA_DEBUG", "1"}};
    auto program = StartShowing(options);
    ASSERT_NE(program, nullptr);
    for (int round = 0; round < 3; round++) {
        for (const char* key : {"a", "d", "e", "s", "v", "l", "m", "p", "r", "w", "x"}) {
            ASSERT_TRUE(program->SendKey(key));
            NextFrame(*program);
        }
        if (round < 2) {
            ASSERT_TRUE(program->Resize(round == 0 ? 600 : 1000, round == 0 ? 800 : 500));
        }
    }
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ(std::string::npos, program->Stdout().find("OpenGL ERROR")) << program->Stdout();
    EXPECT_EQ("", program->Stderr()) << "Mesa reports its errors on standard error";
}

TEST(SoundnessTest, ABurstOf5000KeyEventsLeavesItResponsive) {
    auto program = StartShowing();
    ASSERT_NE(program, nullptr);
    // 2 500 presses and releases. GLFW drops a press that has the same X
    // timestamp as the last press of that key, so in a burst no count of
    // presses is certain: the keys are those that cannot stop the picture
    // (R would pause the light, E to S could leave it unlit), so the light's
    // glowing sphere moves on afterwards whatever state the burst leaves.
    const std::vector<std::string> cycle = {"m", "p", "w", "l", "v", "x", "q", "z"};
    std::vector<std::string> keys;
    for (int i = 0; i < 2496; i++) {  // a multiple of the cycle's length
        keys.push_back(cycle[static_cast<size_t>(i) % cycle.size()]);
    }
    keys.insert(keys.end(), {"m", "m", "m", "m"});
    ASSERT_EQ(2500u, keys.size());
    ASSERT_TRUE(program->SendKeys(keys));
    Image first, next;
    ASSERT_TRUE(program->Grab(&first));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb != first.rgb; }, kTimeout, &next))
        << "the picture froze";
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ("", program->Stderr());
}
