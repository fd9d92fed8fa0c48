// A start that fails for want of OpenGL 3.3 (Mesa capped at 2.1 under
// Wine's OpenGL), as a user meets it: from a console or a pipe the lines on
// the streams alone, and started as Explorer starts a double-clicked
// program (a console of its own that closes with it) a message box besides,
// which says what is missing. With ORVANEL_MESSAGE_BOX_FILE the program
// presses the box's OK itself once its window is there, and records what
// it showed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/windows/WineRun.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(WineStartFailureTest, ADoubleClickedStartShowsWhatIsMissingInAMessageBox) {
    const TempFolder folder("box");
    ASSERT_TRUE(folder.Made());
    const std::string record = folder.Utf8("box.txt");
    const std::string exe = WindowsExecutable("Orvanel.exe");
    const struct {
        const char* name;
        RunOptions options;
        bool box;
    } cases[] = {
        // Wine's start gives the program a console of its own, as Explorer does.
        {"started as from Explorer", UnderWine("start", {"/wait", "/unix", exe}), true},
        {"run with its output in a pipe", UnderWine(exe, {}), false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(record.c_str());
        c.options.env.push_back({"MESA_GL_VERSION_OVERRIDE", "2.1"});
        c.options.env.push_back({"ORVANEL_MESSAGE_BOX_FILE", "Z:" + record});
        const Outcome run = RunToEnd(c.options);
        const std::string shown = Contents(record);
        EXPECT_EQ(run.status, 255) << "start /wait ends with the program's status";
        if (!c.box) {
            EXPECT_EQ(WithoutCr(run.out), "Failed to create GLFW window!\n");
            EXPECT_EQ(shown, "") << "a box, although its output is read";
            continue;
        }
        // Title, text, and the box's result: IDOK, pressed on its window.
        EXPECT_EQ(shown.rfind("Orvanel\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("needs OpenGL 3.3"), std::string::npos) << shown;
        EXPECT_NE(shown.find("\nGLFW: "), std::string::npos) << "GLFW's description of the failure\n" << shown;
        EXPECT_NE(shown.find("Failed to create GLFW window!\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find("\nshown 1\n"), std::string::npos) << "the box was not shown\n" << shown;
    }
}
