// The built program under the display, driven as a user would drive it.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lab/Bindings.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/XftDpi.h"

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

// The keys a line of the key guide names after "Press ": each a letter in
// quotes ('P') or a name in capitals (ESCAPE), joined by " or ".
std::vector<std::string> GuideKeys(const std::string& line) {
    std::vector<std::string> keys;
    const std::string press = "Press ";
    if (line.rfind(press, 0) != 0) {
        return keys;
    }
    for (std::size_t at = press.size();;) {
        std::size_t end = at;
        if (line.compare(at, 1, "'") == 0 && line.compare(at + 2, 1, "'") == 0) {
            keys.push_back(line.substr(at + 1, 1));
            end = at + 3;
        } else {
            while (end < line.size() && std::isupper(static_cast<unsigned char>(line[end]))) {
                end++;
            }
            if (end - at < 2) {
                break;
            }
            keys.push_back(line.substr(at, end - at));
        }
        if (line.compare(end, 4, " or ") != 0) {
            break;
        }
        at = end + 4;
    }
    return keys;
}

// The key table's binding of a key as the guide names it: a letter in
// either case, or a key's name in capitals.
const KeyBinding* GuideBinding(const std::string& key) {
    for (const KeyBinding& binding : KeyBindings()) {
        std::string name = binding.name;
        for (char& c : name) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (key.size() == 1 ? FindKeyBindingByName(key) == &binding : key == name) {
            return &binding;
        }
    }
    return nullptr;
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

// The printed key guide is the program's fixed text; the keys it names are
// the key table's, but for 'X', which it names as a way out and which the
// program leaves alone. Every letter of the table is in the guide.
TEST(OrvanelProgramTest, EveryKeyTheGuideNamesIsInTheKeyTableOrIgnored) {
    const std::set<std::string> ignored = {"X", "x"};
    auto program = OrvanelProcess::Start();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartTimeout)) << program->Stderr();
    ASSERT_TRUE(program->RequestClose());
    EXPECT_EQ(0, RunUntilExit(*program));
    const std::string out = program->Stdout();
    const size_t report = ReportLength(out);
    ASSERT_NE(0u, report) << out;

    std::istringstream guide(out.substr(report));
    std::set<const KeyBinding*> named;
    std::set<std::string> namedIgnored;
    int lines = 0;
    for (std::string line; std::getline(guide, line); lines++) {
        const std::vector<std::string> keys = GuideKeys(line);
        EXPECT_FALSE(keys.empty()) << "a line of the guide that names no key: " << line;
        for (const std::string& key : keys) {
            const KeyBinding* binding = GuideBinding(key);
            if (binding != nullptr) {
                named.insert(binding);
            } else if (ignored.count(key) != 0) {
                namedIgnored.insert(key);
            } else {
                ADD_FAILURE() << "'" << key << "', named by \"" << line << "\", is not in the key table";
            }
        }
    }
    EXPECT_GT(lines, 0) << out;
    EXPECT_EQ(ignored, namedIgnored) << "the keys left alone are the guide's";
    for (const std::string& key : ignored) {
        EXPECT_EQ(nullptr, FindKeyBindingByName(key)) << key << " is ignored, yet in the key table";
    }
    for (const KeyBinding& binding : KeyBindings()) {
        const bool letter = std::string(binding.name).size() == 1;
        EXPECT_TRUE(!letter || named.count(&binding) != 0) << binding.name << " is not in the key guide";
    }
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

// Asked to, the window opens at its size times the display's scale (Xft.dpi
// over 96): the given size or the plain start's. Unasked, or at 100 %, it
// keeps the size as given.
TEST(OrvanelProgramTest, TheWindowFollowsTheDisplaysScaleOnlyWhenAsked) {
    const struct {
        int dpi;
        std::vector<std::string> args;
        int width, height;
    } cases[] = {
        {192, {"--set", "window.scale=auto"}, 1600, 1200},
        {192, {}, 800, 600},
        {192, {"--set", "window.scale=1"}, 800, 600},
        {192, {"--set", "window.scale=auto", "--set", "window.scale=1"}, 800, 600},
        {192, {"--size", "500x300", "--set", "window.scale=AUTO"}, 1000, 600},
        {144, {"--set", "window.scale=auto"}, 1200, 900},
        {96, {"--set", "window.scale=auto"}, 800, 600},
    };
    for (const auto& c : cases) {
        std::string line = std::to_string(c.dpi) + " dpi:";
        for (const std::string& arg : c.args) {
            line += " " + arg;
        }
        SCOPED_TRACE(line);
        const XftDpi dpi(c.dpi);
        ASSERT_TRUE(dpi.Set()) << dpi.Why();
        RunOptions options;
        options.args = c.args;
        auto program = OrvanelProcess::Start(options);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(program->WaitForWindow(kStartTimeout)) << program->Stderr();
        int width = 0, height = 0;
        ASSERT_TRUE(program->WindowSize(&width, &height));
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        ASSERT_TRUE(program->RequestClose());
        EXPECT_EQ(0, RunUntilExit(*program));
        EXPECT_EQ("", program->Stderr());
        if (c.args.empty()) {
            const std::string out = program->Stdout();
            EXPECT_EQ(kKeyGuide, out.substr(ReportLength(out))) << "the plain start's output, at any scale";
        }
    }
}
