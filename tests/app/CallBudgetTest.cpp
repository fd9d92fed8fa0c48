// The per-frame OpenGL call budget, read from a trace of the real program
// (apitrace's GLX wrapper, preloaded) while keys are typed. A frame runs
// from its first clear to its buffer swap; the key commands run between
// frames, inside the event wait, and are not part of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ApiTrace.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/Wait.h"

namespace {

long Arg(const std::string& args, const std::string& name) {
    const std::size_t at = args.find(name + " = ");
    return at == std::string::npos ? -1 : std::stol(args.substr(at + name.size() + 3));
}

bool Creates(const std::string& name) {
    static const std::regex objects("^gl(Gen|Create|Delete)[A-Z]");
    return std::regex_search(name, objects);
}

bool QueriesLayout(const std::string& name) {
    return name == "glGetUniformBlockIndex" || name == "glGetActiveUniformBlockiv" ||
           name == "glGetUniformIndices" || name == "glGetActiveUniformsiv";
}

}  // namespace

TEST(CallBudgetTest, EveryFrameMakesExactlyItsCalls) {
    // The wrapper writes Orvanel.trace into the working directory.
    RunOptions options;
    options.env = {{"LD_PRELOAD", GLXTRACE}, {"TRACE_FILE", ""}};
    auto program = OrvanelProcess::Start(options);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(60));
    Image image;
    auto drawn = [](const Image& i) { return i.width > 0 && i.At(536, 300)[0] > 60; };
    ASSERT_TRUE(program->GrabWhen(drawn, 60, &image));
    // A few frames after each key: every new frame shows the light moved on.
    for (const char* key : {"m", "p", "l", "w", "e", "m", "v", "m", "a"}) {
        ASSERT_TRUE(program->SendKey(key));
        for (int frame = 0; frame < 4; frame++) {
            Image next;
            program->GrabWhen([&](const Image& i) { return i.rgb != image.rgb; }, 10, &next);
            image = next;
        }
    }
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(60, &status));
    ASSERT_EQ(0, status) << program->Stderr();

    std::vector<Call> calls = Dump(program->WorkDir() + "/Orvanel.trace");
    ASSERT_GT(calls.size(), 1000u) << "no trace written: " << program->Stderr();

    // Start-up: everything up to the scene's first clear.
    std::size_t k = 0;
    long lightOffset = -1, lightStride = -1, layoutQueries = 0;
    std::vector<long> sphereBuffers;
    for (; k < calls.size() && calls[k].name != "glClearBufferfv"; k++) {
        const Call& c = calls[k];
        if (c.name == "glBindBufferRange" && Arg(c.args, "index") == 1) {
            lightOffset = Arg(c.args, "offset");
            lightStride = Arg(c.args, "size") / 8;
        }
        if (c.name == "glGenBuffers" && sphereBuffers.size() < 2) {
            const std::size_t amp = c.args.find("&");
            sphereBuffers.push_back(std::stol(c.args.substr(amp + 1)));
        }
        layoutQueries += c.name == "glGetUniformIndices" ? 1 : 0;
    }
    EXPECT_EQ(2, layoutQueries) << "the layout is queried once, for the two blocks' members";
    ASSERT_GT(lightStride, 0);
    ASSERT_EQ(2u, sphereBuffers.size());

    int frames = 0, rebuilds = 0;
    while (k < calls.size()) {
        std::map<std::string, int> count;
        bool complete = false;
        long boundArrayBuffer = -1;
        for (; k < calls.size(); k++) {
            const Call& c = calls[k];
            if (c.name == "glXSwapBuffers") {
                complete = true;
                k++;
                break;
            }
            count[c.name]++;
            EXPECT_FALSE(Creates(c.name)) << "frame " << frames << ": " << c.name;
            EXPECT_FALSE(QueriesLayout(c.name)) << "frame " << frames << ": " << c.name;
            if (c.name == "glBufferSubData") {
                EXPECT_EQ(lightOffset, Arg(c.args, "offset")) << "frame " << frames;
                EXPECT_EQ(lightStride, Arg(c.args, "size")) << "frame " << frames << ": one light entry";
            }
            if (c.name == "glBindBuffer" && c.args.find("GL_ARRAY_BUFFER") != std::string::npos) {
                boundArrayBuffer = Arg(c.args, "buffer");
            }
            if (c.name == "glBufferData") {
                // A rebuild after M: the sphere's buffers, re-specified under their names.
                EXPECT_TRUE(c.args.find("GL_ARRAY_BUFFER") == std::string::npos ||
                            boundArrayBuffer == sphereBuffers[0]);
                rebuilds += c.args.find("GL_ARRAY_BUFFER") != std::string::npos ? 1 : 0;
            }
        }
        if (!complete) {
            break;  // the trace ended inside the event wait
        }
        frames++;
        EXPECT_EQ(2, count["glClearBufferfv"]) << "frame " << frames;
        EXPECT_EQ(1, count["glUseProgram"]) << "frame " << frames;
        EXPECT_EQ(1, count["glBufferSubData"]) << "frame " << frames;
        EXPECT_EQ(7, count["glUniformMatrix4fv"]) << "frame " << frames;
        EXPECT_EQ(42, count["glVertexAttrib3fv"] + count["glVertexAttrib1f"]) << "frame " << frames;
        EXPECT_EQ(7, count["glDrawElements"]) << "frame " << frames;
        // Skip the key commands and resizes between this frame and the next.
        while (k < calls.size() && calls[k].name != "glClearBufferfv") {
            EXPECT_FALSE(Creates(calls[k].name)) << "between frames: " << calls[k].name;
            EXPECT_FALSE(QueriesLayout(calls[k].name)) << "between frames: " << calls[k].name;
            k++;
        }
    }
    EXPECT_GT(frames, 20);
    EXPECT_EQ(3, rebuilds) << "each M rebuilds the sphere once, in the next frame";
}
