// The real program under valgrind's memcheck, through a session that shows
// the panel, types every key and resizes the window twice, and through live
// reloads of its shader file: no invalid read or write at all, and no
// definite leak whose allocation Orvanel's own code made. What the system's
// libraries do is suppressed in tests/valgrind/driver.supp, each suppression
// with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/OrvanelProcess.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/SceneDrawn.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 240.0;  // memcheck runs the driver some fifty times slower

// The records of a memcheck log: each starts with a line naming the error
// and runs until an empty record line.
std::vector<std::string> Records(const std::string& log) {
    std::vector<std::string> records;
    std::istringstream lines(log);
    std::string record;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t text = line.find("== ");
        const std::string body = text == std::string::npos ? line : line.substr(text + 3);
        if (body.empty()) {
            if (!record.empty()) {
                records.push_back(record);
            }
            record.clear();
        } else {
            record += body + "\n";
        }
    }
    return records;
}

bool NamesOurSource(const std::string& frame) {
    std::istringstream sources(ORVANEL_SOURCES);
    for (std::string file; sources >> file;) {
        if (frame.find("(" + file + ":") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether Orvanel's own code made the allocation of a leak record: the
// first frame above the allocator that is not the C++ library (its inlined
// headers included) is one of Orvanel's source files. A block the driver
// allocates while drawing for us is the driver's.
bool AllocatedByUs(const std::string& record) {
    std::istringstream lines(record);
    bool allocator = true;
    for (std::string line; std::getline(lines, line);) {
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind("at ", 0) != 0 && line.rfind("by ", 0) != 0) {
            continue;
        }
        const bool library = line.find("libstdc++") != std::string::npos ||
                             line.find(".h:") != std::string::npos || line.find("/c++/") != std::string::npos;
        if (allocator || library) {
            allocator = false;
            continue;
        }
        return NamesOurSource(line);
    }
    return false;
}

// Whether the panel shows in the window's top left corner, where its title
// bar is and the scene alone has nothing.
bool PanelShown(const Image& i, const Image& scene) {
    for (int y = 8; y < 40 && i.width == scene.width; y++) {
        for (int x = 8; x < 100; x++) {
            if (std::memcmp(i.At(x, y), scene.At(x, y), 3) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The program under memcheck, with these arguments of its own.
std::unique_ptr<OrvanelProcess> StartUnderMemcheck(const std::vector<std::string>& args = {}) {
    RunOptions options;
    options.executable = VALGRIND;
    options.args = {"--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite",
                    "--errors-for-leak-kinds=definite", "--num-callers=40",
                    "--suppressions=" + std::string(ORVANEL_SOURCE_DIR) + "/tests/valgrind/driver.supp",
                    "--log-file=memcheck.log", OrvanelExecutable()};
    options.args.insert(options.args.end(), args.begin(), args.end());
    // One rasteriser thread: llvmpipe's threads only slow memcheck down.
    options.env = {{"LP_NUM_THREADS", "0"}};
    return OrvanelProcess::Start(options);
}

// The log of an ended run: no invalid access, no leak of our own.
void ExpectCleanLog(OrvanelProcess* program) {
    std::ifstream file(program->WorkDir() + "/memcheck.log");
    std::stringstream log;
    log << file.rdbuf();
    ASSERT_NE(std::string::npos, log.str().find("ERROR SUMMARY")) << "memcheck wrote no summary:\n" << log.str();
    int invalid = 0, ownLeaks = 0;
    for (const std::string& record : Records(log.str())) {
        if (record.rfind("Invalid read", 0) == 0 || record.rfind("Invalid write", 0) == 0) {
            invalid++;
            ADD_FAILURE() << record;
        }
        if (record.find("definitely lost in loss record") != std::string::npos && AllocatedByUs(record)) {
            ownLeaks++;
            ADD_FAILURE() << record;
        }
    }
    EXPECT_EQ(0, invalid);
    EXPECT_EQ(0, ownLeaks);
}

}  // namespace

TEST(MemcheckTest, ASessionHasNoInvalidAccessAndLeaksNothingOfItsOwn) {
    auto program = StartUnderMemcheck();
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    Image scene, image;
    ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &scene));
    // The panel first, so that it is drawn through every command and resize.
    ASSERT_TRUE(program->SendKey("F1"));
    ASSERT_TRUE(program->GrabWhen([&](const Image& i) { return PanelShown(i, scene); }, kTimeout, &image))
        << "no panel in its corner";
    for (const char* key : {"a", "d", "e", "s", "v", "l", "m", "p", "w", "r", "m", "p", "w", "r", "m"}) {
        ASSERT_TRUE(program->SendKey(key));
    }
    ASSERT_TRUE(program->Resize(600, 800));
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return i.width == 600; }, kTimeout, &image));
    ASSERT_TRUE(program->Resize(800, 600));
    ASSERT_TRUE(program->GrabWhen([](const Image& i) { return i.width == 800; }, kTimeout, &image));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));

    ExpectCleanLog(program.get());
}

// Live reloads: a broken file (the attempt's objects deleted), a good one
// (the old set deleted), F5, and the fresh tables that come and go.
TEST(MemcheckTest, ReloadsHaveNoInvalidAccessAndLeakNothingOfTheirOwn) {
    auto program = StartUnderMemcheck({"--set", "paused=on"});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->WaitForWindow(kTimeout));
    Image image;
    ASSERT_TRUE(program->GrabWhen(SceneDrawn, kTimeout, &image));
    const std::string good = ProgramFile();
    std::string broken = good;
    broken.replace(broken.find("void main()"), 11, "void main(");
    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    const auto wait = [&](const std::string& text, std::size_t count, bool onStderr) {
        return WaitUntil(
            [&] {
                const std::string out = onStderr ? program->Stderr() : program->Stdout();
                std::size_t n = 0;
                for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) {
                    n++;
                }
                return n >= count;
            },
            kTimeout);
    };
    std::ofstream(path, std::ios::binary | std::ios::trunc) << broken;
    ASSERT_TRUE(wait("still drawing with the shaders loaded before", 1, true)) << program->Stderr();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
    ASSERT_TRUE(wait("Shaders reloaded from", 1, false));
    ASSERT_TRUE(program->SendKey("F5"));
    ASSERT_TRUE(wait("Shaders reloaded from", 2, false));
    EXPECT_TRUE(program->EndsOnEscape(kTimeout));
    ExpectCleanLog(program.get());
}
