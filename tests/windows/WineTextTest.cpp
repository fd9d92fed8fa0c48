// What the Windows programs print under Wine, held against the Linux
// programs: the same options give the same texts and exit statuses, a
// missing shader file the same messages, and the program finds its shader
// file beside it and ends cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/OrvanelProcess.h"
#include "tests/windows/WineRun.h"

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
