// The build's shader file is a link to the source's; an editor that saves by
// rename replaces the link with a file of its own, which holds someone's
// edit. The next build keeps that file, byte for byte, and says why the
// source's edits no longer show there; without it, the build links again.
// Run on a build tree of its own, configured as make build configures it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command, its output into *output; true when it exited with 0.
bool RunCommand(const std::string& command, const std::string& folder, std::string* output) {
    const std::string log = folder + "/command.log";
    const int status = std::system((command + " > '" + log + "' 2>&1").c_str());
    *output = Read(log);
    return status == 0;
}

bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace

TEST(BuildKeepsEditsTest, AFileSavedOverTheLinkSurvivesTheNextBuild) {
    const TempFolder temp("orvanel-build");
    ASSERT_TRUE(temp.Made());
    const std::string folder = temp.Path();
    const std::string tree = temp.Utf8("build");
    const std::string shaderFile = tree + "/DurEdodu.glsl";
    const std::string configure = "cmake -S '" ORVANEL_SOURCE_DIR "' -B '" + tree +
                                  "' -DORVANEL_TESTS=OFF -DORVANEL_SANITIZE=OFF";
    const std::string build = "cmake --build '" + tree + "' --target shader_file";
    std::string output;
    ASSERT_TRUE(RunCommand(configure, folder, &output)) << output;
    ASSERT_TRUE(RunCommand(build, folder, &output)) << output;
    ASSERT_TRUE(IsLink(shaderFile)) << output;
    const std::string source = Read(ORVANEL_SHADER_FILE);
    EXPECT_EQ(source, Read(shaderFile));

    // As an editor saves: a new file renamed over the link.
    const std::string edited = "// an edit\n" + source;
    std::ofstream(shaderFile + ".new", std::ios::binary) << edited;
    ASSERT_EQ(0, std::rename((shaderFile + ".new").c_str(), shaderFile.c_str()));
    ASSERT_TRUE(RunCommand(build, folder, &output)) << output;
    EXPECT_FALSE(IsLink(shaderFile));
    EXPECT_EQ(edited, Read(shaderFile)) << "the build replaced an edited file";
    EXPECT_NE(std::string::npos, output.find("is a file of its own")) << output;
    EXPECT_EQ(source, Read(ORVANEL_SHADER_FILE)) << "the source's file is untouched";

    // Once it is moved away, the build links the source's file again.
    ASSERT_EQ(0, std::rename(shaderFile.c_str(), (shaderFile + ".kept").c_str()));
    ASSERT_TRUE(RunCommand(build, folder, &output)) << output;
    EXPECT_TRUE(IsLink(shaderFile)) << output;
    EXPECT_EQ(edited, Read(shaderFile + ".kept"));
    ASSERT_TRUE(RunCommand("rm -rf '" + std::string(folder) + "'", "/tmp", &output));
}
