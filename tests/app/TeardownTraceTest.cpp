// The program's OpenGL objects, made and deleted, through a traced run that
// uses the lab's layers (apitrace's GLX wrapper, preloaded): with the panel
// shown, the probe's arrows drawn, the mesh rebuilt, the shaders reloaded
// and a picture saved, every name made is deleted again before the context
// goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ApiTrace.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 60.0;

// The names inside a call's arguments after the prefix: "&5" or "{5, 6}".
std::vector<long> Names(const std::string& args, const std::string& prefix) {
    std::vector<long> names;
    std::size_t at = args.find(prefix);
    if (at == std::string::npos) {
        return names;
    }
    at += prefix.size();
    const bool list = args[at] == '{';
    at += 1;
    for (;;) {
        char* end = nullptr;
        names.push_back(std::strtol(args.c_str() + at, &end, 10));
        at = static_cast<std::size_t>(end - args.c_str());
        if (!list || args.compare(at, 2, ", ") != 0) {
            return names;
        }
        at += 2;
    }
}

// The object kinds the program makes, by the suffix of their glGen and
// glDelete calls and the argument that holds the names.
const std::map<std::string, std::string> kKinds = {
    {"Buffers", "buffers = "},           {"VertexArrays", "arrays = "},
    {"Textures", "textures = "},         {"Framebuffers", "framebuffers = "},
    {"Renderbuffers", "renderbuffers = "}, {"Queries", "ids = "},
    {"Samplers", "samplers = "},
};

// What is still alive, kind by kind, after the calls; a name made while it
// was alive, or deleted while it was not, is a failure on its own.
std::map<std::string, std::set<long>> Alive(const std::vector<Call>& calls, int* made) {
    std::map<std::string, std::set<long>> alive;
    for (const Call& c : calls) {
        if (c.name == "glCreateShader" || c.name == "glCreateProgram") {
            const long name = std::stol(c.args.substr(c.args.rfind(") = ") + 4));
            EXPECT_TRUE(alive[c.name.substr(8)].insert(name).second) << c.name << " " << name;
            (*made)++;
            continue;
        }
        if (c.name == "glDeleteShader" || c.name == "glDeleteProgram") {
            const std::string kind = c.name.substr(8);
            const long name = std::stol(c.args.substr(c.args.find(" = ") + 3));
            EXPECT_TRUE(name == 0 || alive[kind].erase(name) == 1) << c.name << " " << name << ": not alive";
            continue;
        }
        for (const auto& [suffix, argument] : kKinds) {
            if (c.name == "glGen" + suffix) {
                for (long name : Names(c.args, argument)) {
                    EXPECT_TRUE(alive[suffix].insert(name).second) << c.name << " " << name;
                    (*made)++;
                }
            } else if (c.name == "glDelete" + suffix) {
                for (long name : Names(c.args, argument)) {
                    EXPECT_TRUE(name == 0 || alive[suffix].erase(name) == 1)
                        << c.name << " " << name << ": not alive";
                }
            }
        }
    }
    return alive;
}

}  // namespace

TEST(TeardownTraceTest, EveryObjectMadeIsDeletedBeforeTheContextGoes) {
    // The probe, on the red sphere, brings its arrows' layer.
    auto program = StartTraced({"--set", "paused=on", "--set", "probe=536,280"}, kTimeout);
    ASSERT_NE(program, nullptr);
    Image image;
    const struct {
        const char* key;
        const char* printed;  // on standard output once it has acted; null for none
    } steps[] = {{"F1", nullptr}, {"m", nullptr}, {"F5", "Shaders reloaded from "}, {"F12", "Saved "}};
    for (const auto& step : steps) {
        Image before;
        ASSERT_TRUE(program->Grab(&before));
        ASSERT_TRUE(program->SendKey(step.key));
        if (step.printed != nullptr) {
            ASSERT_TRUE(WaitUntil([&] { return program->Stdout().find(step.printed) != std::string::npos; }, kTimeout))
                << step.key << ": " << program->Stdout();
        } else {
            ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return i.rgb != before.rgb; }, kTimeout, &image))
                << step.key << " changed nothing";
        }
    }
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    ASSERT_EQ(0, status) << program->Stderr();

    const std::vector<Call> calls = Dump(program->WorkDir() + "/Orvanel.trace");
    ASSERT_GT(calls.size(), 1000u) << "no trace written: " << program->Stderr();
    int made = 0;
    const std::map<std::string, std::set<long>> alive = Alive(calls, &made);
    // The scene's two programs and four shaders, its sphere's vertex array
    // and two buffers and the lighting module's buffer; the probe's arrows'
    // program, vertex array and buffer; the panel's texture, framebuffer,
    // program and vertex array; ImGui's own; a reload's set.
    EXPECT_GT(made, 20);
    for (const auto& [kind, names] : alive) {
        std::string left;
        for (long name : names) {
            left += " " + std::to_string(name);
        }
        EXPECT_TRUE(names.empty()) << kind << " never deleted:" << left;
    }
}
