// Live shader editing in the real program, paused so that every frame is the
// same: each edit of its shader file, each broken one and F5, with the
// picture checked after each step; starting without the file; and files
// that are not to be read, at start-up and as a reload.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/Occurrences.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/StartPaused.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wait.h"

namespace {

// Generous: a reload compiles four shaders on a software driver, perhaps
// on a loaded machine. The program takes a settled change at once.
const double kTimeout = 30.0;
const char kReloaded[] = "Shaders reloaded from ";
const char kStillDrawing[] = " has errors; still drawing with the shaders loaded before.\n";
// llvmpipe's memory for the scene is about 110 MB here.
const long kMemoryLimitKb = 200 * 1024;

// The Gouraud program's fragment colour, made a constant.
const char kLitColour[] = "fragColor = applyTextureMap(vec4(litColor, 1.0));";
std::string WithColour(const std::string& colour) {
    std::string text = ProgramFile();
    const std::size_t at = text.find(kLitColour);
    return at == std::string::npos ? "" : text.replace(at, sizeof kLitColour - 1, "fragColor = " + colour + ";");
}
std::string WithSyntaxError() { return WithColour("vec4(1.0)\n}\nvoid broken() {"); }

void WriteInPlace(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
// How most editors save: a new file, renamed over the old one.
void WriteByRename(const std::string& path, const std::string& text) {
    WriteInPlace(path + ".new", text);
    std::rename((path + ".new").c_str(), path.c_str());
}

// The first ring sphere in one pure colour: each channel above 220 where
// the colour has it, below 30 where it has not.
bool RingIn(const Image& i, bool red, bool green, bool blue) {
    const bool full[3] = {red, green, blue};
    for (int c = 0; c < 3; c++) {
        if (i.width == 0 || (full[c] ? RingPixel(i)[c] <= 220 : RingPixel(i)[c] >= 30)) {
            return false;
        }
    }
    return true;
}
bool Green(const Image& i) { return RingIn(i, false, true, false); }
bool Blue(const Image& i) { return RingIn(i, false, false, true); }

// Waits until a reload has ended as expected: one more good one, or one more
// failed one, than before. A file written in place can be caught half
// written on a loaded machine (the truncation settles before the write
// comes); that reload fails and the write's own event reloads again, so a
// good step may see failures on its way. *failed tells whether it did.
bool WaitForReload(OrvanelProcess* program, bool good, std::size_t* reloads, std::size_t* failures,
                   bool* failed) {
    const std::size_t reloadsBefore = *reloads, failuresBefore = *failures;
    const bool ended = WaitUntil(
        [&] {
            return good ? Occurrences(program->Stdout(), kReloaded) > reloadsBefore
                        : Occurrences(program->Stderr(), kStillDrawing) > failuresBefore;
        },
        kTimeout);
    *reloads = Occurrences(program->Stdout(), kReloaded);
    *failures = Occurrences(program->Stderr(), kStillDrawing);
    *failed = *failures > failuresBefore;
    return ended && (good || *reloads == reloadsBefore);
}

}  // namespace

TEST(LiveShaderProgramTest, EditsShowAtOnceAndABrokenEditKeepsThePicture) {
    Image baseline;
    auto program = StartPaused({}, &baseline);
    ASSERT_NE(program, nullptr);
    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    ASSERT_NE("", WithSyntaxError());

    enum class Picture { kGreen, kBlue, kBaseline, kKept };
    const struct {
        const char* name;
        std::function<void()> act;
        bool good;
        Picture picture;
        std::string stderrText;  // what a failure adds on standard error
    } steps[] = {
        {"an edit in place makes the ring green",
         [&] { WriteInPlace(path, WithColour("vec4(0.0, 1.0, 0.0, 1.0)")); }, true, Picture::kGreen, ""},
        {"a new file renamed over the old makes it blue",
         [&] { WriteByRename(path, WithColour("vec4(0.0, 0.0, 1.0, 1.0)")); }, true, Picture::kBlue, ""},
        {"a syntax error keeps the picture", [&] { WriteInPlace(path, WithSyntaxError()); }, false,
         Picture::kKept, "GlShaderMgr compilation::Shader compilation failed!\n"},
        {"fixing it brings the scene back", [&] { WriteInPlace(path, ProgramFile()); }, true, Picture::kBaseline,
         ""},
        {"deleting the file keeps the picture and the program", [&] { std::remove(path.c_str()); }, false,
         Picture::kKept, "GlShaderMgr::LoadShaderSource: Failed to open shader source file DurEdodu.glsl.\n"},
        {"making it again loads it", [&] { WriteByRename(path, ProgramFile()); }, true, Picture::kBaseline, ""},
        {"F5 with the file unchanged keeps the picture", [&] { program->SendKey("F5"); }, true,
         Picture::kBaseline, ""},
    };
    std::size_t reloads = 0, failures = 0;
    Image shown = baseline;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::size_t errBefore = program->Stderr().size();
        step.act();
        bool failed = false;
        ASSERT_TRUE(WaitForReload(program.get(), step.good, &reloads, &failures, &failed))
            << (step.good ? "no good reload: " : "no failed reload, or a good one: ") << program->Stderr();
        const std::string added = program->Stderr().substr(errBefore);
        if (step.good) {
            if (failed) {
                RecordProperty("caught_half_written", step.name);  // see WaitForReload
            } else {
                EXPECT_EQ("", added) << "a good reload prints nothing on standard error";
            }
        } else {
            EXPECT_NE(std::string::npos, added.find(step.stderrText)) << added;
            EXPECT_EQ("Orvanel: DurEdodu.glsl" + std::string(kStillDrawing),
                      added.substr(added.rfind("Orvanel: ")))
                << "the last line says the old shaders still draw";
        }
        Image image;
        switch (step.picture) {
            case Picture::kGreen: EXPECT_TRUE(program->GrabWhen(Green, kTimeout, &image)); break;
            case Picture::kBlue: EXPECT_TRUE(program->GrabWhen(Blue, kTimeout, &image)); break;
            case Picture::kBaseline:
                EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb == baseline.rgb; }, kTimeout, &image));
                break;
            case Picture::kKept:
                // The failure is reported before the next frame: what shows now stays.
                ASSERT_TRUE(program->Grab(&image));
                EXPECT_TRUE(image.rgb == shown.rgb) << "the picture changed";
                break;
        }
        shown = image;
    }
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}

TEST(LiveShaderProgramTest, StartingWithoutTheFileThenMakingItShowsTheScene) {
    auto program = StartPaused({}, nullptr, ShaderFile::kNone);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return program->Stderr().find("Failed to open") != std::string::npos; }, kTimeout));
    Image image;
    ASSERT_TRUE(program->Grab(&image));
    EXPECT_FALSE(SceneDrawn(image)) << "no shaders, no scene";
    WriteByRename(program->WorkDir() + "/DurEdodu.glsl", ProgramFile());
    EXPECT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &image));
    EXPECT_TRUE(WaitUntil([&] { return Occurrences(program->Stdout(), kReloaded) == 1; }, kTimeout));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}

// A save that has the file away for a while (here deleted, then written
// again some seconds later; on Windows a writer that shares nothing and
// closes late does the same): the reload waits for the file without
// failing, the window draws and takes keys meanwhile, and the save shows.
TEST(LiveShaderProgramTest, AReloadWaitsForAFileAwayForAWhile) {
    Image baseline;
    auto program = StartPaused({}, &baseline);
    ASSERT_NE(program, nullptr);
    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    ASSERT_EQ(0, std::rename(path.c_str(), (path + ".away").c_str()));
    ASSERT_TRUE(WaitUntil(
        [&] { return program->Stderr().find("Orvanel: DurEdodu.glsl cannot be opened yet; the reload waits for it") !=
                     std::string::npos; },
        kTimeout))
        << program->Stderr();
    // While it waits, a key changes the picture: diffuse light off.
    ASSERT_TRUE(program->SendKey("d"));
    Image image;
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return i.width > 0 && i.rgb != baseline.rgb; }, kTimeout, &image));
    WriteByRename(path, WithColour("vec4(0.0, 1.0, 0.0, 1.0)"));
    EXPECT_TRUE(WaitUntil([&] { return Occurrences(program->Stdout(), kReloaded) >= 1; }, kTimeout)) << program->Stdout();
    EXPECT_TRUE(program->GrabWhen(Green, kTimeout, &image));
    const std::string err = program->Stderr();
    EXPECT_EQ(std::string::npos, err.find("Failed to open")) << err;
    EXPECT_EQ(std::string::npos, err.find(kStillDrawing)) << err;
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
}

// A named pipe with no writer, a link to /dev/zero, a folder and a file over
// the limit: at start-up each costs one line and the program runs on without
// shaders; as a reload, one line and the failure, and the picture stays.
// Neither hangs the program nor fills its memory.
TEST(LiveShaderProgramTest, FilesThatAreNotToBeReadCostOneLine) {
    const std::string prefix = "GlShaderMgr::LoadShaderSource: Shader source file ";
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;
        std::string line;  // after the prefix and the path
    } cases[] = {
        {"a named pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; },
         " is a named pipe (FIFO), not a regular file; not read.\n"},
        {"a link to /dev/zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; },
         " is a character device, not a regular file; not read.\n"},
        {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; },
         " is a directory, not a regular file; not read.\n"},
        {"a file over the limit",  // sparse: its size costs no disk
         [](const std::string& p) {
             std::ofstream(p) << "#beginglsl";
             return truncate(p.c_str(), (64 << 20) + 1) == 0;
         },
         " is 67108865 bytes, over the limit of 67108864 bytes (64 MiB); not read.\n"},
    };
    for (const auto& c : cases) {
        for (bool atStart : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (atStart ? " at start-up" : " as a reload"));
            const TempFolder folder("orvanel-badfile");
            ASSERT_TRUE(folder.Made());
            const std::string path = folder.Utf8("shaders.glsl");
            if (atStart) {
                ASSERT_TRUE(c.make(path));
            } else {
                WriteInPlace(path, ProgramFile());
            }
            auto program = StartPaused({"--shader", path}, nullptr, ShaderFile::kNone);
            ASSERT_NE(program, nullptr);
            Image before;
            if (!atStart) {
                ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &before));
                ASSERT_EQ(0, std::remove(path.c_str()));
                ASSERT_TRUE(c.make(path));
            }
            const std::string line = prefix + path + c.line;
            EXPECT_TRUE(WaitUntil([&] { return program->Stderr().find(line) != std::string::npos; }, kTimeout))
                << program->Stderr();
            EXPECT_EQ(1u, Occurrences(program->Stderr(), line));
            if (!atStart) {
                // Its reload fails; the removal may have made one of its own before.
                EXPECT_TRUE(WaitUntil([&] { return Occurrences(program->Stderr(), line + "Orvanel: ") == 1; }, kTimeout));
                Image after;
                ASSERT_TRUE(program->Grab(&after));
                EXPECT_TRUE(after.rgb == before.rgb) << "the picture changed";
            }
            EXPECT_LT(program->PeakResidentKb(), kMemoryLimitKb);
            // It still takes keys: nothing blocks its loop.
            EXPECT_TRUE(program->EndsOnEscape(kTimeout));
        }
    }
}
