// The context rule of CreateMainWindow, over a scripted window system: the
// first window is made with no hints and kept when its context can run the
// program; otherwise it is destroyed and a 3.3 core context is asked for once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Window.h"

TEST(WindowTest, IsContextUsable) {
    const struct {
        int major, minor;
        bool usable;
    } cases[] = {
        {1, 0, false}, {2, 1, false}, {3, 0, false}, {3, 2, false},
        {3, 3, true},  {3, 9, true},  {4, 0, true},  {4, 6, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.usable, IsContextUsable(c.major, c.minor)) << c.major << "." << c.minor;
    }
}

namespace {

// What each attempt gives: a context version, or {0, 0} for no window.
struct Attempt {
    int major, minor;
};

std::vector<Attempt> attempts;
size_t attemptsMade = 0;
std::string calls;
GLFWwindow* const kWindows[2] = {reinterpret_cast<GLFWwindow*>(0x1000),
                                 reinterpret_cast<GLFWwindow*>(0x2000)};

int WindowNumber(GLFWwindow* w) { return w == kWindows[0] ? 1 : w == kWindows[1] ? 2 : 0; }

GLFWwindow* FakeCreate(int /*width*/, int /*height*/) {
    const Attempt a = attempts.at(attemptsMade);
    GLFWwindow* w = a.major == 0 ? nullptr : kWindows[attemptsMade];
    attemptsMade++;
    calls += w ? "create " : "create-failed ";
    return w;
}
void FakeRequestCore33() { calls += "hint-core-3.3 "; }
void FakeVersion(GLFWwindow* w, int* major, int* minor) {
    const Attempt a = attempts.at(static_cast<size_t>(WindowNumber(w) - 1));
    *major = a.major;
    *minor = a.minor;
    calls += "version ";
}
void FakeDestroy(GLFWwindow* w) { calls += "destroy-" + std::to_string(WindowNumber(w)) + " "; }

const WindowSystem kFake = {FakeCreate, FakeRequestCore33, FakeVersion, FakeDestroy};

}  // namespace

TEST(WindowTest, CreateMainWindowRetriesOnceWithACoreContext) {
    const struct {
        const char* name;
        std::vector<Attempt> attempts;
        int window;  // 1 or 2 for the window returned, 0 for none
        const char* calls;
    } cases[] = {
        {"default context is usable", {{4, 5}}, 1, "create version "},
        {"default context exactly 3.3", {{3, 3}}, 1, "create version "},
        {"no window at all", {{0, 0}}, 0, "create-failed "},
        {"legacy default, core retry works",
         {{2, 1}, {3, 3}},
         2,
         "create version destroy-1 hint-core-3.3 create version "},
        {"legacy default, retry has no window",
         {{2, 1}, {0, 0}},
         0,
         "create version destroy-1 hint-core-3.3 create-failed "},
        {"legacy default, retry still too old",
         {{3, 0}, {3, 1}},
         0,
         "create version destroy-1 hint-core-3.3 create version destroy-2 "},
    };
    for (const auto& c : cases) {
        attempts = c.attempts;
        attemptsMade = 0;
        calls.clear();
        EXPECT_EQ(c.window, WindowNumber(CreateMainWindow(kFake))) << c.name;
        EXPECT_EQ(c.calls, calls) << c.name;
    }
}
