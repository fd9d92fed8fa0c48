// The whole program as a user sees it: keys typed into its window, and
// screenshots before and after, checking the pixels each command must change.
// Every case starts with the light paused, so that only the key under test
// changes the picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/StartPaused.h"

namespace {

const double kTimeout = 30.0;

// Where the scene's world units land in a window's pixels: the shorter side
// spans 11 units, and the eye looks at the origin.
struct View {
    double scale, cx, cy;
    explicit View(const Image& image)
        : scale(std::min(image.width, image.height) / 11.0), cx(image.width / 2.0), cy(image.height / 2.0) {}
    int X(double x) const { return static_cast<int>(std::lround(cx + x * scale - 0.5)); }
    int Y(double y) const { return static_cast<int>(std::lround(cy - y * scale - 0.5)); }
};

using Pixel = std::pair<int, int>;

bool Lit(const std::uint8_t* p) { return p[0] > 8 || p[1] > 8 || p[2] > 8; }

// The pixels whose distance from (x, y) lies between rMin and rMax world units.
std::vector<Pixel> Annulus(const Image& image, double x, double y, double rMin, double rMax) {
    const View v(image);
    std::vector<Pixel> pixels;
    for (int py = 0; py < image.height; py++) {
        for (int px = 0; px < image.width; px++) {
            const double wx = (px + 0.5 - v.cx) / v.scale - x, wy = (v.cy - py - 0.5) / v.scale - y;
            const double r = std::sqrt(wx * wx + wy * wy);
            if (r >= rMin && r <= rMax) {
                pixels.push_back({px, py});
            }
        }
    }
    return pixels;
}

// The pixels of the six ring spheres within fraction of their radius.
std::vector<Pixel> RingDiscs(const Image& image, double rMin, double rMax) {
    std::vector<Pixel> pixels;
    for (int k = 0; k < 6; k++) {
        const double a = k * 1.0471975511965976;
        const std::vector<Pixel> disc = Annulus(image, 2.5 * std::cos(a), 2.5 * std::sin(a), rMin, rMax);
        pixels.insert(pixels.end(), disc.begin(), disc.end());
    }
    return pixels;
}

int Count(const Image& image, const std::vector<Pixel>& pixels,
          const std::function<bool(const std::uint8_t*)>& test) {
    int n = 0;
    for (const Pixel& p : pixels) {
        n += test(image.At(p.first, p.second)) ? 1 : 0;
    }
    return n;
}

// Pixels where the two pictures differ by more than threshold in a channel.
int Changed(const Image& a, const Image& b, const std::vector<Pixel>& pixels, int threshold) {
    int n = 0;
    for (const Pixel& p : pixels) {
        const std::uint8_t* x = a.At(p.first, p.second);
        const std::uint8_t* y = b.At(p.first, p.second);
        bool changed = false;
        for (int c = 0; c < 3; c++) {
            changed = changed || std::abs(int(x[c]) - int(y[c])) > threshold;
        }
        n += changed ? 1 : 0;
    }
    return n;
}

bool Same(const Image& a, const Image& b) { return a.width == b.width && a.height == b.height && a.rgb == b.rgb; }

// What some keys must do to the picture, checked with the light paused.
void HidesTheLightsSphere(const Image& before, const Image& after) {
    const std::vector<Pixel> orbit = Annulus(after, 0, 0, 4.6, 5.4);
    EXPECT_GT(Count(before, orbit, Lit), 100);
    EXPECT_EQ(0, Count(after, orbit, Lit));
}

void ShowsLines(const Image& before, const Image& after) {
    const std::vector<Pixel> discs = RingDiscs(after, 0, 0.8);
    auto dark = [](const std::uint8_t* p) { return !Lit(p); };
    EXPECT_EQ(0, Count(before, discs, dark));
    EXPECT_GT(Count(after, discs, dark), static_cast<int>(discs.size() / 5));
}

void ChangesTheSilhouettes(const Image& before, const Image& after) {
    const std::vector<Pixel> rims = RingDiscs(after, 0.9, 1.1);
    int flipped = 0;
    for (const Pixel& p : rims) {
        flipped += Lit(before.At(p.first, p.second)) != Lit(after.At(p.first, p.second)) ? 1 : 0;
    }
    EXPECT_GT(flipped, 30);
}

void DarkensTheUnlitSides(const Image& before, const Image& after) {
    const std::vector<Pixel> discs = RingDiscs(after, 0, 0.95);
    int darkened = 0;
    for (const Pixel& p : discs) {
        darkened += Lit(before.At(p.first, p.second)) && !Lit(after.At(p.first, p.second)) ? 1 : 0;
    }
    EXPECT_GT(darkened, 300);
}

// A picture that stays the same over a tenth of a second: every frame
// since the last change has been drawn.
bool Stable(OrvanelProcess& program, Image* image) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Image previous;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!program.Grab(image)) {
            return false;
        }
        if (Same(previous, *image)) {
            return true;
        }
        previous = *image;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The picture after keys typed in turn, once it has changed and settled.
bool After(OrvanelProcess& program, const std::vector<std::string>& keys, const Image& before, Image* after) {
    if (!program.SendKeys(keys)) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Stable(program, after) && !Same(before, *after)) {
            return true;
        }
    }
    return false;
}

// Standard error has the expected text (it is unbuffered).
bool WaitUntilOutput(OrvanelProcess& program, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (program.Stderr() != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return program.Stderr() == expected;
}

// The X server's keyboard laid out as French (AZERTY) while one lives, and
// as it was again afterwards. The tests that type keys run one at a time.
class FrenchKeyboard {
public:
    FrenchKeyboard() {
        std::string restore = "setxkbmap";
        if (FILE* query = popen("setxkbmap -query", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, query) != nullptr) {
                std::string text(line);
                const std::size_t colon = text.find(':');
                const std::size_t value = text.find_first_not_of(" \t", colon + 1);
                if (colon != std::string::npos && value != std::string::npos) {
                    const std::string name = text.substr(0, colon);
                    restore += " -" + (name == "options" ? std::string("option") : name) + " '" + text.substr(value, text.find('\n') - value) + "'";
                }
            }
            pclose(query);
        }
        restore_ = restore;
        set_ = restore_ != "setxkbmap" && std::system("setxkbmap -layout fr") == 0;
    }
    ~FrenchKeyboard() {
        if (set_) {
            std::system(restore_.c_str());
        }
    }
    FrenchKeyboard(const FrenchKeyboard&) = delete;
    FrenchKeyboard& operator=(const FrenchKeyboard&) = delete;

    bool Set() const { return set_; }

private:
    std::string restore_;
    bool set_ = false;
};

void CloseWithStatus0(OrvanelProcess& program) {
    ASSERT_TRUE(program.RequestClose());
    int status = -1;
    ASSERT_TRUE(program.WaitForExit(kTimeout, &status));
    EXPECT_EQ(0, status);
}

}  // namespace

TEST(SceneProgramTest, EachKeyChangesThePixelsItMust) {
    const struct {
        const char* name;
        std::vector<std::string> args;  // what the program starts with, after --set paused=on
        const char* key;
        std::function<void(const Image& before, const Image& after)> check;
    } cases[] = {
        {"D off, with S off, leaves only ambient colour", {"--set", "specular=off"}, "d",
         [](const Image& before, const Image& after) {
             // The red sphere: (0.2 + 0.3) x 0.5 = 0.25 of full red everywhere.
             const std::vector<Pixel> red = Annulus(after, 2.5, 0, 0, 0.9);
             EXPECT_GT(Count(before, red, [](const std::uint8_t* p) { return p[0] > 100; }), 100);
             EXPECT_EQ(0, Count(after, red, [](const std::uint8_t* p) {
                           return std::abs(p[0] - 64) > 2 || p[1] > 2 || p[2] > 2;
                       }));
         }},
        {"E off makes the light's sphere vanish", {}, "e", HidesTheLightsSphere},
        {"W shows lines", {}, "w", ShowsLines},
        {"L moves the lit side", {}, "l",
         [](const Image& before, const Image& after) {
             EXPECT_GT(Changed(before, after, RingDiscs(after, 0, 0.95), 24), 300);
         }},
        {"P changes the highlights", {}, "p",
         [](const Image& before, const Image& after) {
             EXPECT_GT(Changed(before, after, RingDiscs(after, 0, 0.95), 20), 50);
         }},
        {"M changes the silhouettes", {}, "m", ChangesTheSilhouettes},
        {"A off darkens the unlit sides", {}, "a", DarkensTheUnlitSides},
        {"S off removes the highlights", {}, "s",
         [](const Image& before, const Image& after) {
             // Every ring material lacks one of the three colours, which only
             // the white specular term then brings.
             auto white = [](const std::uint8_t* p) { return p[0] > 40 && p[1] > 40 && p[2] > 40; };
             const std::vector<Pixel> discs = RingDiscs(after, 0, 1.0);
             EXPECT_GT(Count(before, discs, white), 5);
             EXPECT_EQ(0, Count(after, discs, white));
         }},
        {"V moves the highlights", {}, "v",
         [](const Image& before, const Image& after) {
             EXPECT_GT(Changed(before, after, RingDiscs(after, 0, 0.95), 20), 10);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image before, after;
        auto program = StartPaused(c.args, &before);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(After(*program, {c.key}, before, &after)) << "the picture did not change";
        c.check(before, after);
        CloseWithStatus0(*program);
        EXPECT_EQ("", program->Stderr());
    }
}

TEST(SceneProgramTest, RPausesAndResumesTheLight) {
    Image paused, later;
    auto program = StartPaused({}, &paused);
    ASSERT_NE(program, nullptr);
    // Paused, a picture stays as it is for good: here, for a third of a
    // second, some twenty frames.
    const auto stillAfterAWhile = [&](const char* when) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(program->Grab(&later));
        EXPECT_TRUE(Same(paused, later)) << "the light moved " << when;
    };
    stillAfterAWhile("while paused from the start");
    ASSERT_TRUE(program->SendKey("r"));
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return !Same(paused, i); }, kTimeout, &later))
        << "the light did not resume";
    ASSERT_TRUE(program->SendKey("r"));
    ASSERT_TRUE(Stable(*program, &paused)) << "R did not pause the light";
    stillAfterAWhile("after R paused it");
    CloseWithStatus0(*program);
}

TEST(SceneProgramTest, AResizeKeepsAllSixSpheresRoundAndInside) {
    Image image;
    auto program = StartPaused({}, &image);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->Resize(600, 800));
    // Paused, the picture settles once the frames with the new projection are drawn.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool resized = false;
    while (!resized && std::chrono::steady_clock::now() < deadline) {
        resized = Stable(*program, &image) && image.width == 600 && image.height == 800;
    }
    ASSERT_TRUE(resized);
    const View v(image);
    EXPECT_NEAR(600 / 11.0, v.scale, 1e-9);
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(k);
        const double a = k * 1.0471975511965976;
        const int cx = v.X(2.5 * std::cos(a)), cy = v.Y(2.5 * std::sin(a));
        ASSERT_TRUE(Lit(image.At(cx, cy)));
        // The lit extent from the centre, in each of four directions.
        int reach[4] = {0, 0, 0, 0};
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; d++) {
            int x = cx, y = cy;
            while (x >= 0 && y >= 0 && x < image.width && y < image.height && Lit(image.At(x, y))) {
                x += dx[d];
                y += dy[d];
                reach[d]++;
            }
            ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << "the sphere leaves the window";
        }
        const double width = reach[0] + reach[1] - 1, height = reach[2] + reach[3] - 1;
        EXPECT_NEAR(2 * v.scale, width, 3) << "diameter across";
        EXPECT_NEAR(2 * v.scale, height, 3) << "diameter up and down";
        EXPECT_NEAR(width, height, 2) << "round";
    }
    CloseWithStatus0(*program);
}

TEST(SceneProgramTest, WithoutTheShaderFileItReportsEachFailureAndKeepsRunning) {
    RunOptions options;
    options.shaderFile = ShaderFile::kNone;
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    const std::string expected =
        "GlShaderMgr::LoadShaderSource: Failed to open shader source file DurEdodu.glsl.\n"
        "GlShaderMgr::CompileShader: No shader with name 'vertexShader_PhongGouraud.\n"
        "GlShaderMgr::CompileShader: No shader with name 'fragmentShader_PhongGouraud.\n"
        "GlShaderMgr::check_ok_to_link: Shader is not valid or did not compile. \n"
        "phRegisterShaderProgram: Required uniform block is missing!\n"
        "GlShaderMgr::CompileShader: No shader with name 'vertexShader_PhongPhong.\n"
        "GlShaderMgr::CompileShader: No shader with name 'fragmentShader_PhongPhong.\n"
        "GlShaderMgr::check_ok_to_link: Shader is not valid or did not compile. \n"
        "phRegisterShaderProgram: Required uniform block is missing!\n";
    EXPECT_TRUE(WaitUntilOutput(*program, expected)) << program->Stderr();
    // Still drawing and answering keys: M rebuilds the sphere, Escape ends it.
    ASSERT_TRUE(program->SendKey("m"));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    EXPECT_EQ(expected, program->Stderr());
    EXPECT_NE(std::string::npos, program->Stdout().find("OpenGL ERROR: "))
        << "the frames' error checks report drawing without a program";
}

// On a French keyboard the keys labelled A, W and M act as A, W and M do on a
// US one, and the keys in their US places (labelled Q, Z and ',') do
// nothing. The keys are typed by the keysyms on them, as a hand types them.
TEST(SceneProgramTest, KeysFollowTheLetterOnAFrenchKeyboard) {
    const FrenchKeyboard french;
    ASSERT_TRUE(french.Set()) << "setxkbmap could not lay the keyboard out as French";
    const struct {
        const char* name;
        std::vector<std::string> keys;
        std::function<void(const Image& before, const Image& after)> check;
    } cases[] = {
        {"the key labelled A", {"a"}, DarkensTheUnlitSides},
        {"the key labelled W", {"w"}, ShowsLines},
        {"the key labelled M", {"m"}, ChangesTheSilhouettes},
        {"Q, Z and comma, then E", {"q", "z", "comma", "e"},
         [](const Image& before, const Image& after) {
             HidesTheLightsSphere(before, after);
             EXPECT_EQ(0, Changed(before, after, RingDiscs(after, 0, 1.1), 0)) << "the ring spheres changed";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image before, after;
        auto program = StartPaused({}, &before);
        ASSERT_NE(program, nullptr);
        ASSERT_TRUE(After(*program, c.keys, before, &after)) << "the picture did not change";
        c.check(before, after);
        CloseWithStatus0(*program);
        EXPECT_EQ("", program->Stderr());
    }
}
