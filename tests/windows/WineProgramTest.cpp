// The Windows programs of build-windows/ (make windows), run under Wine on
// the test run's X server and held against the Linux programs of this build
// tree: the same options give the same texts and exit statuses, the same
// state gives the same picture, and a missing shader file the same messages.
//
// Wine's C runtime writes text mode: each line ends in CR LF, as on Windows.
// The texts are compared with their CRs taken out; nothing else is changed.
// Every run has a fresh working directory (OrvanelProcess); all of them share
// the build tree's one Wine prefix (tests/windows/wine-prefix.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/OrvanelProcess.h"
#include "lab/Png.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/SavedPicture.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/Wait.h"

namespace {

const double kStartSeconds = 60;  // a first Wine start on a loaded machine takes seconds
const double kExitSeconds = 30;

std::string WindowsExecutable(const std::string& name) { return std::string(ORVANEL_WINDOWS_BUILD) + "/" + name; }

// A Windows program run by Wine: the .exe is Wine's first argument.
RunOptions UnderWine(const std::string& exe, const std::vector<std::string>& args) {
    RunOptions options;
    options.executable = WINE;
    options.args = {exe};
    options.args.insert(options.args.end(), args.begin(), args.end());
    const char* debug = std::getenv("ORVANEL_WINEDEBUG");  // Wine's channels, to look into a failure
    options.env = {{"WINEPREFIX", ORVANEL_WINE_PREFIX},
                   {"WINEDEBUG", debug != nullptr ? debug : "-all"},
                   // No Mono or Gecko installer, and a crash ends the program
                   // instead of waiting in Wine's debugger.
                   {"WINEDLLOVERRIDES", "mscoree,mshtml=;winedbg.exe=d"},
                   // Wine maps Windows names to the file system's bytes in the
                   // locale's character set: under the C locale of a bare
                   // machine, a name beyond ASCII reaches no UTF-8 file.
                   {"LC_ALL", "C.UTF-8"}};
    return options;
}

// Orvanel.exe copied into its working directory and run there, away from
// the shader file beside it in build-windows/; the directory has none.
RunOptions AloneUnderWine(const std::vector<std::string>& args) {
    RunOptions options = UnderWine("", {});
    options.executable = "/bin/sh";
    options.args = {"-c", "cp \"$0\" . && wine=$1 && shift && exec \"$wine\" Orvanel.exe \"$@\"",
                    WindowsExecutable("Orvanel.exe"), WINE};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.shaderFile = ShaderFile::kNone;
    return options;
}

// The same run with Wine's messages of the given channels on standard error.
RunOptions WithWineChannels(RunOptions options, const std::string& channels) {
    for (auto& variable : options.env) {
        if (variable.first == "WINEDEBUG") {
            variable.second = channels;
        }
    }
    return options;
}

RunOptions OnLinux(const std::string& exe, const std::vector<std::string>& args) {
    RunOptions options;
    options.executable = exe;
    options.args = args;
    return options;
}

std::string WithoutCr(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a program that prints and ends by itself.
Outcome RunToEnd(const RunOptions& options) {
    Outcome run;
    auto process = OrvanelProcess::Start(options);
    if (!process || !process->WaitForExit(kStartSeconds, &run.status)) {
        ADD_FAILURE() << options.executable << " did not end";
        return run;
    }
    run.out = WithoutCr(process->Stdout());
    run.err = WithoutCr(process->Stderr());
    return run;
}

// Types Escape into the program's window until it ends, as a user would: a
// key typed before the window has the focus may be lost.
bool EndWithEscape(OrvanelProcess* process, int* status) {
    for (int attempt = 0; attempt < 6; attempt++) {
        process->SendKey("Escape");
        if (process->WaitForExit(kExitSeconds / 6, status)) {
            return true;
        }
    }
    return false;
}

// Starts Orvanel, waits for its window and its key guide, and ends it with
// Escape.
Outcome RunUntilEscape(const RunOptions& options) {
    Outcome run;
    auto process = OrvanelProcess::Start(options);
    if (!process || !process->WaitForWindow(kStartSeconds) ||
        !process->WaitForStdout("Press 'R' key", kStartSeconds)) {
        ADD_FAILURE() << options.executable << " showed no window and key guide; it wrote:\n"
                      << (process ? process->Stdout() + process->Stderr() : "");
        return run;
    }
    EXPECT_TRUE(EndWithEscape(process.get(), &run.status)) << options.executable << " did not end on Escape";
    run.out = WithoutCr(process->Stdout());
    run.err = WithoutCr(process->Stderr());
    return run;
}

// The text from the line that starts with the marker on.
std::string From(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    return at == std::string::npos ? "" : text.substr(at);
}

}  // namespace

// Options that print and end: the same bytes and the same status as on Linux.
TEST(WineProgramTest, PrintingOptionsMatchTheLinuxProgram) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* expected;  // a line the text has
    } cases[] = {
        {{"--version"}, 0, "Orvanel 1.1.0"},
        {{"--help"}, 0, "Usage: Orvanel"},
        {{"--list-settings"}, 0, "paused"},
        {{"--bogus"}, 2, "Try 'Orvanel --help'."},
        {{"--size", "12x12"}, 2, "Try 'Orvanel --help'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Outcome onWine = RunToEnd(UnderWine(WindowsExecutable("Orvanel.exe"), c.args));
        const Outcome onLinux = RunToEnd(OnLinux(OrvanelExecutable(), c.args));
        EXPECT_EQ(onWine.status, c.status);
        EXPECT_EQ(onLinux.status, c.status);
        EXPECT_NE((onWine.out + onWine.err).find(c.expected), std::string::npos) << onWine.out << onWine.err;
        EXPECT_EQ(onWine.out, onLinux.out);
        EXPECT_EQ(onWine.err, onLinux.err);
    }
}

// Started paused, it reports what it runs on and prints the key guide, and
// Escape ends it with 0. The renderer's own lines name Wine's OpenGL, so
// only the key guide is compared with Linux's.
TEST(WineProgramTest, ReportsAndKeyGuideThenEndsOnEscape) {
    const std::vector<std::string> args = {"--set", "paused=on"};
    const Outcome onWine = RunUntilEscape(UnderWine(WindowsExecutable("Orvanel.exe"), args));
    const Outcome onLinux = RunUntilEscape(OnLinux(OrvanelExecutable(), args));
    EXPECT_EQ(onWine.status, 0) << onWine.out << onWine.err;
    EXPECT_EQ(onLinux.status, 0) << onLinux.out << onLinux.err;
    for (const char* line : {"Renderer: ", "OpenGL version supported ", "Supported GLSL version is ",
                             "Using GLEW version 2.2.0."}) {
        EXPECT_NE(onWine.out.find(line), std::string::npos) << line << " in\n" << onWine.out;
    }
    const std::string guide = From(onLinux.out, "------------------------------");
    ASSERT_FALSE(guide.empty()) << onLinux.out;
    EXPECT_EQ(From(onWine.out, "------------------------------"), guide);
    EXPECT_EQ(onWine.err, "");
}

// A shader file that is not there, or a path that names a folder: the
// same messages on standard error as on Linux, the program keeps running,
// and Escape ends it with 0.
TEST(WineProgramTest, ShaderFileProblemsGiveTheLinuxMessages) {
    const struct {
        std::vector<std::string> args;
        const char* expected;  // on standard error
    } cases[] = {
        {{}, "Failed to open shader source file DurEdodu.glsl."},
        {{"--shader", "elsewhere.glsl"}, "Failed to open shader source file elsewhere.glsl."},
        {{"--shader", "."}, "Shader source file . is a directory, not a regular file; not read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const RunOptions windowsRun = AloneUnderWine(c.args);
        RunOptions linuxRun = OnLinux(OrvanelExecutable(), c.args);
        linuxRun.shaderFile = ShaderFile::kNone;

        const Outcome onWine = RunUntilEscape(windowsRun);
        const Outcome onLinux = RunUntilEscape(linuxRun);
        EXPECT_EQ(onWine.status, 0) << onWine.out << onWine.err;
        EXPECT_EQ(onLinux.status, 0) << onLinux.out << onLinux.err;
        EXPECT_NE(onLinux.err.find(c.expected), std::string::npos) << onLinux.err;
        EXPECT_EQ(onWine.err, onLinux.err);
    }
}

// The file watch: a shader file made by a rename where there was none is
// loaded, and so is an edit written in place.
TEST(WineProgramTest, SavedShaderFilesAreReloaded) {
    auto program = OrvanelProcess::Start(AloneUnderWine({"--set", "paused=on"}));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartSeconds));
    const auto stderrHas = [&](const char* text) { return program->Stderr().find(text) != std::string::npos; };
    ASSERT_TRUE(WaitUntil([&] { return stderrHas("Failed to open shader source file"); }, kStartSeconds))
        << program->Stderr();
    // The watch starts after the first load and before the first frame, whose
    // draw without shaders prints an error: a file made before the watch
    // started would be there from its start, no change.
    ASSERT_TRUE(program->WaitForStdout("OpenGL ERROR", kStartSeconds)) << program->Stdout();
    const std::string reloaded = "Shaders reloaded from DurEdodu.glsl.";
    const auto reloads = [&] {
        const std::string out = program->Stdout();
        int n = 0;
        for (std::size_t at = out.find(reloaded); at != std::string::npos; at = out.find(reloaded, at + 1)) {
            n++;
        }
        return n;
    };
    const std::string file = program->WorkDir() + "/DurEdodu.glsl";
    {
        std::ofstream(file + ".new") << ProgramFile();
        ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
    }
    EXPECT_TRUE(WaitUntil([&] { return reloads() == 1; }, kExitSeconds)) << program->Stdout();
    std::ofstream(file, std::ios::app) << "\n// an edit\n";
    EXPECT_TRUE(WaitUntil([&] { return reloads() == 2; }, kExitSeconds)) << program->Stdout();
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0) << program->Stdout() << program->Stderr();
}

// The watch reads the folder's changes (ReadDirectoryChangesW, which
// Wine's file channel names as it is called), not only the file's
// attributes: those are looked at only where the folder cannot be read.
TEST(WineProgramTest, TheFolderIsWatchedThroughItsChanges) {
    auto program = OrvanelProcess::Start(WithWineChannels(AloneUnderWine({"--set", "paused=on"}), "trace+file"));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartSeconds));
    EXPECT_TRUE(WaitUntil([&] { return program->Stderr().find(":file:ReadDirectoryChangesW ") != std::string::npos; },
                          kStartSeconds));
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
}

// Names beyond ASCII, for the working directory and for --shader: the
// program starts in a folder named so, finds a shader file named so, draws
// with it and reloads it when it is saved (the folder's changes name the
// file in UTF-16). Every name reaches Windows as UTF-16 from the wide
// command line and WidePath, not through the code page.
TEST(WineProgramTest, NamesBeyondAsciiForTheFolderAndTheShaderFile) {
    const std::string folder = "\xc3\x96rdner-\xe6\x97\xa5\xe6\x9c\xac";  // "Ördner-日本"
    const std::string shader = "Schatten-\xc3\xa4.glsl";                     // "Schatten-ä.glsl"
    RunOptions options = UnderWine("", {});
    options.executable = "/bin/sh";
    options.args = {"-c", "mkdir \"$0\" && cp \"$1\" \"$0/$2\" && cd \"$0\" && exec \"$3\" \"$4\" --shader \"$2\" --set paused=on",
                    folder, ProgramShaderFile(), shader, WINE, WindowsExecutable("Orvanel.exe")};
    options.shaderFile = ShaderFile::kNone;
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartSeconds));
    ASSERT_TRUE(program->WaitForStdout("Press 'R' key", kStartSeconds)) << program->Stdout() << program->Stderr();
    // The watch starts after the key guide, before the first frame, which
    // leaves no mark here: an edit is saved again each second until one is
    // seen (each edit settles for 100 ms before it is read).
    bool reloaded = false;
    for (int attempt = 0; attempt < kExitSeconds && !reloaded; attempt++) {
        std::ofstream(program->WorkDir() + "/" + folder + "/" + shader, std::ios::app) << "\n// an edit\n";
        reloaded = program->WaitForStdout("Shaders reloaded from " + shader + ".", 1.0);
    }
    EXPECT_TRUE(reloaded) << program->Stdout();
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WithoutCr(program->Stderr()), "");
    EXPECT_EQ(WithoutCr(program->Stdout()).find("OpenGL ERROR"), std::string::npos) << program->Stdout();
}

namespace {

// The middle half of a grab, both ways: the scene without the frame that
// Wine draws round the window, whose title bar changes with the focus.
std::vector<std::uint8_t> Middle(const Image& image) {
    std::vector<std::uint8_t> middle;
    for (int y = image.height / 4; y < image.height * 3 / 4; y++) {
        const std::uint8_t* row = image.At(image.width / 4, y);
        middle.insert(middle.end(), row, row + 3 * (image.width / 2));
    }
    return middle;
}

// A grab once its middle has stood still for half a second: a paused
// program draws a few frames after each event and then none.
bool StandingPicture(OrvanelProcess* program, Image* picture) {
    std::vector<std::uint8_t> last;
    double stillFor = 0;
    return WaitUntil(
        [&] {
            if (!program->Grab(picture)) {
                return false;
            }
            std::vector<std::uint8_t> now = Middle(*picture);
            stillFor = now == last ? stillFor + 0.05 : 0;
            last = std::move(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return stillFor >= 0.5;
        },
        kStartSeconds);
}

}  // namespace

// The paused program under Wine: P and W each change the picture and, typed
// again, give back the first one pixel for pixel; a broken edit of the
// shader file keeps the picture with the compiler's log and the line that
// says so, and the fixed file draws the first picture again.
TEST(WineProgramTest, KeysAndABrokenEditChangeThePictureAsOnLinux) {
    auto program = OrvanelProcess::Start(UnderWine(WindowsExecutable("Orvanel.exe"), {"--set", "paused=on"}));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartSeconds));
    ASSERT_TRUE(program->WaitForStdout("Press 'R' key", kStartSeconds));
    Image standing;
    ASSERT_TRUE(StandingPicture(program.get(), &standing));
    const std::vector<std::uint8_t> first = Middle(standing);
    for (const char* key : {"p", "w"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(program->SendKey(key));
        Image image;
        EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return Middle(i) != first; }, kExitSeconds, &image));
        ASSERT_TRUE(program->SendKey(key));
        EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return Middle(i) == first; }, kExitSeconds, &image));
    }
    const std::string file = program->WorkDir() + "/DurEdodu.glsl";
    const std::string good = ProgramFile();
    // The Gouraud program's fragment colour made a syntax error.
    const std::string lit = "fragColor = applyTextureMap(vec4(litColor, 1.0));";
    std::string broken = good;
    ASSERT_NE(broken.find(lit), std::string::npos);
    broken.replace(broken.find(lit), lit.size(), "fragColor = vec4(1.0)\n}\nvoid broken() {");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
    const auto stderrHas = [&](const char* text) { return program->Stderr().find(text) != std::string::npos; };
    EXPECT_TRUE(WaitUntil([&] { return stderrHas("still drawing with the shaders loaded before"); }, kExitSeconds))
        << program->Stderr();
    EXPECT_TRUE(stderrHas("Shader compilation failed!")) << program->Stderr();
    ASSERT_TRUE(StandingPicture(program.get(), &standing));
    EXPECT_TRUE(Middle(standing) == first) << "a broken edit keeps the picture";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    EXPECT_TRUE(program->WaitForStdout("Shaders reloaded from DurEdodu.glsl.", kExitSeconds)) << program->Stdout();
    Image image;
    EXPECT_TRUE(program->GrabWhen([&](const Image& i) { return Middle(i) == first; }, kExitSeconds, &image));
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
}

// Started in a folder without the shader file, as a double-click from a
// shortcut may start it, it works in its own folder and finds the file
// beside it: no message at all.
TEST(WineProgramTest, FindsTheShaderFileBesideTheProgram) {
    RunOptions options = UnderWine(WindowsExecutable("Orvanel.exe"), {"--set", "paused=on"});
    options.shaderFile = ShaderFile::kNone;
    const Outcome onWine = RunUntilEscape(options);
    EXPECT_EQ(onWine.status, 0) << onWine.out << onWine.err;
    EXPECT_EQ(onWine.err, "");
    EXPECT_EQ(onWine.out.find("OpenGL ERROR"), std::string::npos) << onWine.out;
}

// GLFW loads XInput for gamepads and frees it in glfwTerminate, while
// Wine's XInput still has a thread waiting inside it; that thread then ran
// into the unmapped library now and then as the program ended ("Unhandled
// page fault on execute access"). The programs keep the library loaded to
// their end (KeepWindowSystemLibraries). Wine's loader channel names every
// library it loads and unloads, so this holds on every run, not only on
// the unlucky ones.
TEST(WineProgramTest, XInputStaysLoadedToTheEnd) {
    const auto withLoaderLines = [](const RunOptions& options) { return WithWineChannels(options, "+loaddll"); };
    const struct {
        const char* name;
        bool typed;  // ended with Escape, else it ends by itself
        RunOptions options;
    } cases[] = {
        {"Orvanel.exe", true, withLoaderLines(UnderWine(WindowsExecutable("Orvanel.exe"), {"--set", "paused=on"}))},
        {"orvanel-snapshot.exe", false,
         withLoaderLines(UnderWine(WindowsExecutable("orvanel-snapshot.exe"), {"--frames", "3", "--out", "a.png"}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = c.typed ? RunUntilEscape(c.options) : RunToEnd(c.options);
        EXPECT_EQ(run.status, 0);
        bool loaded = false;
        std::size_t start = 0;
        for (std::size_t end; (end = run.err.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = run.err.substr(start, end - start);
            if (line.find("xinput1_") == std::string::npos) {
                continue;
            }
            loaded = loaded || (line.find(":loaddll:") != std::string::npos && line.find(" Loaded ") != std::string::npos);
            EXPECT_EQ(line.find("Unloaded"), std::string::npos) << line;
        }
        EXPECT_TRUE(loaded) << "no line of Wine's loader names XInput: not asked for, or the channel's text changed";
        EXPECT_EQ(run.err.find("Unhandled"), std::string::npos) << run.err;
    }
}

namespace {

// How far two pictures of the same state are apart.
struct Difference {
    int differing = 0;  // pixels with a channel off by more than kChannelSlack
    double meanAbs = 0;  // over all channels
};

const int kChannelSlack = 16;

// Two pictures' pixels, three bytes each.
Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    long total = 0;
    for (std::size_t p = 0; p + 2 < a.size() && p + 2 < b.size(); p += 3) {
        int worst = 0;
        for (int c = 0; c < 3; c++) {
            const int diff = std::abs(int(a[p + c]) - int(b[p + c]));
            worst = std::max(worst, diff);
            total += diff;
        }
        d.differing += worst > kChannelSlack ? 1 : 0;
    }
    d.meanAbs = a.empty() ? 0 : static_cast<double>(total) / static_cast<double>(a.size());
    return d;
}

// The slack the regression pictures allow between machines
// (SnapshotRegressionTest): a channel may be off by kChannelSlack, 0.1 % of
// the pixels may be off by more, the mean stays below 0.5.
void ExpectTheSamePicture(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    ASSERT_EQ(a.size(), b.size());
    const Difference d = Compare(a, b);
    EXPECT_LE(d.differing, static_cast<int>(a.size() / 3 / 1000)) << d.differing << " pixels differ";
    EXPECT_LT(d.meanAbs, 0.5);
}

// Runs a snapshot tool to its end; the PNG it wrote in its working directory.
bool Snapshot(const RunOptions& options, const std::string& out, RgbImage* image) {
    auto process = OrvanelProcess::Start(options);
    int status = -1;
    if (!process || !process->WaitForExit(kStartSeconds, &status) || status != 0) {
        ADD_FAILURE() << options.executable << " ended with " << status << ":\n"
                      << (process ? process->Stderr() : "");
        return false;
    }
    return ReadPng(process->WorkDir() + "/" + out, image);
}

}  // namespace

// The same state drawn by both snapshot tools. Both reach the same Mesa
// llvmpipe (Wine's opengl32 hands the calls to the host's driver), which
// draws one picture bit for bit on one machine: measured here, every pixel
// matched in every state. The slack is the regression pictures'
// (ExpectTheSamePicture). A lighting term, the mesh, the shading model, the
// panel or a lost frame each move thousands of pixels. The file name is not
// ASCII, which the Windows tool gets through its wide command line and
// writes with a wide path.
TEST(WineProgramTest, SnapshotsMatchTheLinuxOnes) {
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"paused", {"--set", "paused=on"}},
        {"gouraud-wireframe", {"--set", "paused=on", "--keys", "1:P,1:W"}},
        {"panel", {"--set", "paused=on", "--panel"}},
        {"running", {"--frames", "30"}},
    };
    const std::string out = "bild-\xc3\xa4.png";  // "bild-ä.png"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--size", "400x300", "--out", out});
        RgbImage onWine, onLinux;
        ASSERT_TRUE(Snapshot(UnderWine(WindowsExecutable("orvanel-snapshot.exe"), args), out, &onWine));
        ASSERT_TRUE(Snapshot(OnLinux(SnapshotExecutable(), args), out, &onLinux));
        ASSERT_EQ(onWine.width, 400);
        ASSERT_EQ(onWine.height, 300);
        ASSERT_EQ(onLinux.width, onWine.width);
        ASSERT_EQ(onLinux.height, onWine.height);
        ExpectTheSamePicture(onWine.rgb, onLinux.rgb);
    }
}

namespace {

// The part of a grab that the program draws in (DrawingArea): on Linux the
// whole window, under Wine the scene without the frame round it.
bool Drawing(OrvanelProcess* program, const Image& grab, Image* drawing) {
    int x = 0, y = 0, width = 0, height = 0;
    if (!program->DrawingArea(&x, &y, &width, &height) || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > grab.width || y + height > grab.height) {
        return false;
    }
    drawing->width = width;
    drawing->height = height;
    drawing->rgb.clear();
    for (int row = y; row < y + height; row++) {
        const std::uint8_t* from = grab.At(x, row);
        drawing->rgb.insert(drawing->rgb.end(), from, from + 3 * width);
    }
    return true;
}

// Starts Orvanel, waits for its key guide, for its scene (SceneDrawn) and
// then for its picture to stand still (StandingPicture); *drawing is that
// picture's Drawing. A failure, with what it printed, gives nullptr.
std::unique_ptr<OrvanelProcess> StartStanding(const RunOptions& options, Image* drawing) {
    auto program = OrvanelProcess::Start(options);
    Image grab;
    if (!program || !program->WaitForWindow(kStartSeconds) ||
        !program->WaitForStdout("Press 'R' key", kStartSeconds) ||
        !program->GrabWhen([&](const Image& i) { return Drawing(program.get(), i, drawing) && SceneDrawn(*drawing); },
                           kStartSeconds, &grab) ||
        !StandingPicture(program.get(), &grab) || !Drawing(program.get(), grab, drawing)) {
        ADD_FAILURE() << options.executable << " showed no standing scene; it wrote:\n"
                      << (program ? program->Stdout() + program->Stderr() : "");
        return nullptr;
    }
    return program;
}

}  // namespace

// Started paused with settings on its command line, Orvanel.exe shows the
// picture the Linux program shows with them, both grabbed from their
// windows the same way. Both draw with the same Mesa llvmpipe, which here
// drew them alike to the bit, run after run; the slack is still the
// regression pictures' (ExpectTheSamePicture), as for the snapshot tools,
// since a driver is free to round an edge pixel otherwise from one context
// to another. Each setting here lost on the way (the wide command line,
// --set's parsing) moves far more than the 480 pixels it allows: measured,
// leaving out lights=3 moved 28 818 pixels by more than 16, shading=phong
// 9 836, angle=2 36 022 and ring.exponent=10 13 760. (A mesh setting would
// not do: with Phong shading the spheres' resolution moves few pixels,
// 402 for mesh.slices=32, within the slack.)
TEST(WineProgramTest, SettingsGiveTheLinuxProgramsPicture) {
    const std::vector<std::string> args = {"--set", "paused=on", "--set", "lights=3", "--set", "shading=phong",
                                           "--set", "angle=2",   "--set", "ring.exponent=10"};
    Image onWine, onLinux;
    const struct {
        RunOptions options;
        Image* drawing;
    } runs[] = {
        {UnderWine(WindowsExecutable("Orvanel.exe"), args), &onWine},
        {OnLinux(OrvanelExecutable(), args), &onLinux},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.options.executable);
        auto program = StartStanding(run.options, run.drawing);
        ASSERT_NE(program, nullptr);
        int status = -1;
        ASSERT_TRUE(EndWithEscape(program.get(), &status));
        EXPECT_EQ(status, 0);
    }
    ASSERT_EQ(onWine.width, onLinux.width);
    ASSERT_EQ(onWine.height, onLinux.height);
    ExpectTheSamePicture(onWine.rgb, onLinux.rgb);
}

// F12 in Orvanel.exe: the line "Saved NAME" ends in CR LF, as Windows' C
// runtime writes it, and the PNG of that name in its working directory is
// the picture its window shows, pixel for pixel: the paused picture stands
// still, and both are the same frame of the same driver, read back from the
// back buffer and shown, with nothing in between that could round.
TEST(WineProgramTest, F12SavesThePictureTheWindowShows) {
    Image shown;
    auto program = StartStanding(UnderWine(WindowsExecutable("Orvanel.exe"), {"--set", "paused=on"}), &shown);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->SendKey("F12"));
    const std::string name = WaitForSaved(program.get(), kExitSeconds, "\r\n");
    ASSERT_FALSE(name.empty()) << program->Stdout();
    RgbImage saved;
    ASSERT_TRUE(ReadPng(program->WorkDir() + "/" + name, &saved));
    EXPECT_EQ(saved.width, shown.width);
    EXPECT_EQ(saved.height, shown.height);
    EXPECT_TRUE(saved.rgb == shown.rgb) << "the PNG is not the picture in the window; "
                                        << Compare(saved.rgb, shown.rgb).differing << " pixels off by more than "
                                        << kChannelSlack;
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WithoutCr(program->Stderr()), "");
}
