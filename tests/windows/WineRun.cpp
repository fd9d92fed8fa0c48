/*
 * Builds the settings for a run under Wine or on Linux, starts programs through OrvanelProcess,
 * and hands back exit status, texts or pixels so that a test can hold one platform against the
 * other. The option builders start no process and can be layered: AloneUnderWine rewrites what
 * UnderWine returns, and WithWineChannels changes the result of either. The functions that start a
 * program record a test failure when the start or a wait goes wrong, but still return, so the
 * calling test goes on with an incomplete result.
 */
#include "tests/windows/WineRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/SceneDrawn.h"
#include "tests/support/Wait.h"

std::string WindowsExecutable(const std::string& name) { return std::string(ORVANEL_WINDOWS_BUILD) + "/" + name; }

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

RunOptions AloneUnderWine(const std::vector<std::string>& args) {
    RunOptions options = UnderWine("", {});
    options.executable = "/bin/sh";
    // The shell binds the first word after the script to $0, here the .exe to copy, and the second
    // to $1, Wine. The shift drops Wine, so "$@" holds just the program's own arguments. With
    // exec, Wine takes the shell's place and its exit status is the run's.
    options.args = {"-c", "cp \"$0\" . && wine=$1 && shift && exec \"$wine\" Orvanel.exe \"$@\"",
                    WindowsExecutable("Orvanel.exe"), WINE};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.shaderFile = ShaderFile::kNone;
    return options;
}

RunOptions WithWineChannels(RunOptions options, const std::string& channels) {
    // Replaces an entry that is already there, even one taken from ORVANEL_WINEDEBUG, and adds
    // none: options from OnLinux come back unchanged.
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

Outcome RunToEnd(const RunOptions& options) {
    Outcome run;
    auto process = OrvanelProcess::Start(options);
    if (!process || !process->WaitForExit(kStartSeconds, &run.status)) {
        ADD_FAILURE() << options.executable << " did not end";
        return run;
    }
    // Read after the exit, when the program can write no more.
    run.out = WithoutCr(process->Stdout());
    run.err = WithoutCr(process->Stderr());
    return run;
}

bool EndWithEscape(OrvanelProcess* process, int* status) {
    // Six tries of kExitSeconds / 6, 5 seconds each, keep the total wait at about kExitSeconds.
    for (int attempt = 0; attempt < 6; attempt++) {
        process->SendKey("Escape");
        if (process->WaitForExit(kExitSeconds / 6, status)) {
            return true;
        }
    }
    return false;
}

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

// Cuts at the marker's first occurrence. A missing marker gives an empty text, so check one side
// for emptiness before comparing two results.
std::string From(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    return at == std::string::npos ? "" : text.substr(at);
}
// For a grab of 800 x 600 this takes rows 150 to 449 and, in each, 400 pixels from column 200,
// packed without gaps.
std::vector<std::uint8_t> Middle(const Image& image) {
    std::vector<std::uint8_t> middle;
    for (int y = image.height / 4; y < image.height * 3 / 4; y++) {
        const std::uint8_t* row = image.At(image.width / 4, y);
        middle.insert(middle.end(), row, row + 3 * (image.width / 2));
    }
    return middle;
}

bool StandingPicture(OrvanelProcess* program, Image* picture) {
    std::vector<std::uint8_t> last;
    double stillFor = 0;
    return WaitUntil(
        [&] {
            if (!program->Grab(picture)) {
                return false;
            }
            std::vector<std::uint8_t> now = Middle(*picture);
            // Each grab equal to the one before counts as 0.05 s, the length of the sleep below; a
            // change starts the count again. The time spent grabbing is not counted, so the real
            // wait is longer.
            stillFor = now == last ? stillFor + 0.05 : 0;
            last = std::move(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return stillFor >= 0.5;
        },
        kStartSeconds);
}
// A pixel off by 20, 3 and 0 adds one to differing, for its worst channel, and 23 to the total.
// The mean divides by the size of a, so it is meaningful only for pictures of equal size.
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

void ExpectTheSamePicture(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    ASSERT_EQ(a.size(), b.size());
    const Difference d = Compare(a, b);
    // Whole-number division: 640 x 480 pixels allow 307 to differ, and fewer than 1000 allow none.
    // The mean catches what this count misses: every channel off by 1 gives no differing pixel but
    // a mean of 1.0.
    EXPECT_LE(d.differing, static_cast<int>(a.size() / 3 / 1000)) << d.differing << " pixels differ";
    EXPECT_LT(d.meanAbs, 0.5);
}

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
bool Drawing(OrvanelProcess* program, const Image& grab, Image* drawing) {
    int x = 0, y = 0, width = 0, height = 0;
    // The area must lie wholly inside the grab, or the row copies below would read past its
    // pixels. On false, *drawing is left as it was.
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

std::unique_ptr<OrvanelProcess> StartStanding(const RunOptions& options, Image* drawing) {
    auto program = OrvanelProcess::Start(options);
    Image grab;
    // The scene must be seen before stillness is tested, since a blank window stands still too.
    // StandingPicture then replaces the grab, so Drawing runs once more; otherwise *drawing would
    // keep the earlier picture.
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
