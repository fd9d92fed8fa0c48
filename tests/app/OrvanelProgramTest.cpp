// The built program under the display, driven as a user would drive it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/OrvanelProcess.h"

namespace {

const double kStartTimeout = 30.0;
const double kExitTimeout = 15.0;

const char kKeyGuide[] =
    "Press ESCAPE or 'X' or 'x' to exit.\n"
    "Press 'P' key (Phong) to toggle using Phong shading and Gouraud shading.\n"
    "Press 'E' key (Emissive) to toggle rendering Emissive light.\n"
    "Press 'A' key (Ambient) to toggle rendering Ambient light.\n"
    "Press 'D' key (Diffuse) to toggle rendering Diffuse light.\n"
    "Press 'S' key (Specular) to toggle rendering Specular light.\n"
    "Press 'L' key (Light) to using directional light or positional light.\n"
    "Press 'V' key (Viewer) to toggle using a local viewer.\n"
    "Press 'W' key (Wireframe) to toggle wireframe mode.\n"
    "Press 'M' key (Mesh) to cycle thru sphere resolution of 8x8 or 16x16 or 32x32.\n"
    "Press 'R' key (Run) to pause and restart the animation of the light.\n";

// The report's first four lines carry what the driver reports between fixed
// words; the fifth is thirty hyphens. Returns the length of the report at the
// start of out, or 0 when out does not start with it.
size_t ReportLength(const std::string& out) {
    const struct {
        std::string prefix;
        std::string suffix;
        bool hasValue;
    } lines[] = {
        {"Renderer: ", "", true},
        {"OpenGL version supported ", "", true},
        {"Supported GLSL version is ", ".", true},
        {"Using GLEW version ", ".", true},
        {std::string(30, '-'), "", false},
    };
    size_t pos = 0;
    for (const auto& line : lines) {
        const size_t end = out.find('\n', pos);
        if (end == std::string::npos) {
            return 0;
        }
        const std::string text = out.substr(pos, end - pos);
        const size_t fixed = line.prefix.size() + line.suffix.size();
        if (text.size() < fixed || text.compare(0, line.prefix.size(), line.prefix) != 0 ||
            text.compare(text.size() - line.suffix.size(), line.suffix.size(), line.suffix) != 0 ||
            (text.size() > fixed) != line.hasValue) {
            return 0;
        }
        pos = end + 1;
    }
    return pos;
}

RunOptions WithEnv(const std::string& name, const std::string& value) {
    RunOptions options;
    options.env.push_back({name, value});
    return options;
}

int RunUntilExit(OrvanelProcess& program) {
    int status = -1;
    EXPECT_TRUE(program.WaitForExit(kExitTimeout, &status)) << "the program did not end";
    return status;
}

}  // namespace

TEST(OrvanelProgramTest, StartsWithReportAndKeyGuideAndClosesWithStatus0) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartTimeout)) << program->Stderr();

    EXPECT_EQ("Orvanel", program->WindowTitle());
    int width = 0, height = 0;
    ASSERT_TRUE(program->WindowSize(&width, &height));
    EXPECT_EQ(800, width);
    EXPECT_EQ(600, height);

    ASSERT_TRUE(program->RequestClose());
    EXPECT_EQ(0, RunUntilExit(*program));

    const std::string out = program->Stdout();
    const size_t report = ReportLength(out);
    ASSERT_NE(0u, report) << "the five report lines open the output:\n" << out;
    EXPECT_EQ(kKeyGuide, out.substr(report))
        << "the key guide follows the report, and nothing else is printed";
    EXPECT_EQ("", program->Stderr());
}

// Standard output to a pipe is fully buffered: the report and the key guide
// must be flushed to be read while the program runs.
TEST(OrvanelProgramTest, TheReportAndKeyGuideReachAPipeAtOnce) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartTimeout)) << program->Stderr();
    EXPECT_TRUE(program->WaitForStdout(kKeyGuide, kStartTimeout)) << "read so far:\n" << program->Stdout();
    EXPECT_TRUE(program->Running());
    const std::string out = program->Stdout();
    EXPECT_NE(0u, ReportLength(out)) << out;
    ASSERT_TRUE(program->RequestClose());
    EXPECT_EQ(0, RunUntilExit(*program));
}

TEST(OrvanelProgramTest, EscapeEndsTheProgramWithStatus0) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartTimeout)) << program->Stderr();
    ASSERT_TRUE(program->SendKey("Escape"));
    EXPECT_EQ(0, RunUntilExit(*program));
    EXPECT_EQ("", program->Stderr());
}

TEST(OrvanelProgramTest, DrawsTheSceneIntoItsWindow) {
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartTimeout)) << program->Stderr();
    // The red sphere stands right of the centre, on the ring of radius 2.5:
    // 2.5 / 5.5 of the half-height (136 pixels) from the middle of the window.
    Image image;
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return i.width == 800 && i.At(536, 300)[0] > 60; },
                                  kStartTimeout, &image));
    EXPECT_EQ(600, image.height);
    EXPECT_EQ(0, image.At(400, 300)[0] + image.At(400, 300)[1] + image.At(400, 300)[2])
        << "nothing stands at the centre";
    ASSERT_TRUE(program->RequestClose());
    EXPECT_EQ(0, RunUntilExit(*program));
}

TEST(OrvanelProgramTest, AWindowThatCannotBeCreatedEndsWithMinus1) {
    const struct {
        const char* name;
        RunOptions options;
        const char* glfwSays;  // part of GLFW's description on standard error
    } cases[] = {
        {"no such display", WithEnv("DISPLAY", ":4093"), "X11"},
        // Mesa caps every context at 2.1, so the core 3.3 retry fails too.
        {"only a legacy context", WithEnv("MESA_GL_VERSION_OVERRIDE", "2.1"), "GLX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto program = OrvanelProcess::Start(c.options);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(255, RunUntilExit(*program));
        EXPECT_EQ("Failed to create GLFW window!\n", program->Stdout());
        const std::string err = program->Stderr();
        EXPECT_NE(std::string::npos, err.find(c.glfwSays)) << err;
        EXPECT_EQ(std::string::npos, err.find('\n')) << "GLFW's descriptions get no line feed";
    }
}
