// The Windows program's file watch under Wine: saves by rename and in place
// are reloaded, through the folder's changes, with names beyond ASCII for
// the folder and the shader file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include "tests/support/OrvanelProcess.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/Wait.h"
#include "tests/windows/WineRun.h"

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

// A save by a writer that shares nothing and closes 300 ms after it wrote:
// the reload it sets off cannot open the file at first, waits for it, and
// loads the save once the writer has closed it, without a failure.
TEST(WineProgramTest, ASaveHeldOpenByItsWriterIsLoadedOnceItCloses) {
    auto program = OrvanelProcess::Start(AloneUnderWine({"--set", "paused=on"}));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kStartSeconds));
    // As above: the watch has started once the first frame has been drawn.
    ASSERT_TRUE(program->WaitForStdout("OpenGL ERROR", kStartSeconds)) << program->Stdout();
    const std::string file = program->WorkDir() + "/DurEdodu.glsl";
    const std::string reloaded = "Shaders reloaded from DurEdodu.glsl.";
    {
        std::ofstream(file + ".new") << ProgramFile();
        ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
    }
    ASSERT_TRUE(program->WaitForStdout(reloaded, kExitSeconds)) << program->Stdout();
    const std::size_t errBefore = WithoutCr(program->Stderr()).size();
    const std::size_t outBefore = program->Stdout().size();
    std::ofstream(program->WorkDir() + "/save.glsl") << ProgramFile() << "\n// saved by a writer that shares nothing\n";
    const Outcome holder = RunToEnd(
        UnderWine(WindowsExecutable("tests/hold-file.exe"), {"Z:" + file, "Z:" + program->WorkDir() + "/save.glsl", "300"}));
    EXPECT_EQ(holder.status, 0) << holder.out << holder.err;
    EXPECT_NE(holder.out.find("held"), std::string::npos) << holder.out << holder.err;
    EXPECT_TRUE(WaitUntil([&] { return program->Stdout().find(reloaded, outBefore) != std::string::npos; }, kExitSeconds))
        << program->Stdout() << program->Stderr();
    const std::string added = WithoutCr(program->Stderr()).substr(errBefore);
    EXPECT_EQ(added.find("Failed to open"), std::string::npos) << added;
    EXPECT_EQ(added.find("still drawing"), std::string::npos) << added;
    int status = -1;
    ASSERT_TRUE(EndWithEscape(program.get(), &status));
    EXPECT_EQ(status, 0);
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
