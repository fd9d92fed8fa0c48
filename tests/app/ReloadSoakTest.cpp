// Two hundred reloads, good and broken files in turn, in the real program
// traced by apitrace's GLX wrapper: every shader and program a reload makes
// is deleted once it is replaced or has failed, so that one set remains
// until the scene's teardown deletes it too;
// and the resident memory, read after every twenty reloads, does not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ApiTrace.h"
#include "tests/support/MemoryTrend.h"
#include "tests/support/Occurrences.h"
#include "tests/support/OrvanelProcess.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/Wait.h"

namespace {

const double kTimeout = 60.0;
const int kReloads = 200;
const int kReloadsPerReading = 20;
const char kReloaded[] = "Shaders reloaded from ";
const char kStillDrawing[] = " has errors; still drawing with the shaders loaded before.\n";

// The name a call made or took: "= N" at the end of a create's line, or the
// named argument of a delete.
long Name(const std::string& args, const std::string& prefix) {
    const std::size_t at = args.rfind(prefix);
    return at == std::string::npos ? -1 : std::stol(args.substr(at + prefix.size()));
}

}  // namespace

TEST(ReloadSoakTest, EveryReloadLeavesOneSetOfShadersAndProgramsAndNoMemory) {
    auto program = StartTraced({"--set", "paused=on"}, kTimeout);
    ASSERT_NE(program, nullptr);

    const std::string path = program->WorkDir() + "/DurEdodu.glsl";
    const std::string good = ProgramFile();
    std::string broken = good;
    broken.replace(broken.find("void main()"), 11, "void main(");
    // A settled reading, the least of ten over a second (see SoakTest).
    auto settledKb = [&]() {
        long least = -1;
        for (int i = 0; i < 10; i++) {
            WaitUntil([] { return false; }, 0.1);
            const long kb = program->ResidentKb();
            least = least < 0 || kb < least ? kb : least;
        }
        return least;
    };
    std::vector<long> readings;
    std::size_t reloads = 0, failures = 0;
    for (int k = 0; k < kReloads; k++) {
        const bool fine = k % 2 == 1;  // broken first, so that the last one is good
        // Written whole and renamed into place: the program never sees a
        // half-written file, so each write makes exactly one reload.
        std::ofstream(path + ".new", std::ios::binary | std::ios::trunc) << (fine ? good : broken);
        std::rename((path + ".new").c_str(), path.c_str());
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Occurrences(program->Stdout(), kReloaded) > reloads ||
                       Occurrences(program->Stderr(), kStillDrawing) > failures;
            },
            kTimeout))
            << "reload " << k;
        reloads = Occurrences(program->Stdout(), kReloaded);
        failures = Occurrences(program->Stderr(), kStillDrawing);
        ASSERT_EQ(static_cast<std::size_t>(k + 1), reloads + failures) << "one reload per write";
        if ((k + 1) % kReloadsPerReading == 0) {
            readings.push_back(settledKb());
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(kReloads / 2), reloads);
    ASSERT_TRUE(program->RequestClose());
    int status = -1;
    ASSERT_TRUE(program->WaitForExit(kTimeout, &status));
    ASSERT_EQ(0, status);

    std::string recorded;
    for (long kb : readings) {
        recorded += (recorded.empty() ? "" : " ") + std::to_string(kb);
    }
    // The first reading comes after the driver has met both files: the warm-up.
    readings.erase(readings.begin());
    const double growth = FittedGrowthPerUnit(readings, kReloadsPerReading);
    RecordProperty("readings_kb", recorded);
    EXPECT_LT(growth, kReloadBoundKbPerReload)
        << "resident memory grew by " << growth << " kB per reload; readings every "
        << kReloadsPerReading << " reloads (kB): " << recorded;

    // Shaders and programs, made and deleted, through the whole run.
    const std::vector<Call> calls = Dump(program->WorkDir() + "/Orvanel.trace");
    ASSERT_GT(calls.size(), 1000u) << "no trace written";
    std::set<long> shaders, programs;
    std::size_t mostShaders = 0, mostPrograms = 0, made = 0;
    for (const Call& c : calls) {
        if (c.name == "glCreateShader" || c.name == "glCreateProgram") {
            std::set<long>& live = c.name == "glCreateShader" ? shaders : programs;
            EXPECT_TRUE(live.insert(Name(c.args, ") = ")).second) << c.name << " made a live name again";
            made++;
        } else if (c.name == "glDeleteShader") {
            EXPECT_EQ(1u, shaders.erase(Name(c.args, "shader = "))) << "a shader deleted twice, or never made";
        } else if (c.name == "glDeleteProgram") {
            EXPECT_EQ(1u, programs.erase(Name(c.args, "program = "))) << "a program deleted twice, or never made";
        }
        mostShaders = std::max(mostShaders, shaders.size());
        mostPrograms = std::max(mostPrograms, programs.size());
    }
    // Each good reload makes 4 shaders and 2 programs; a broken one fewer.
    EXPECT_GT(made, static_cast<std::size_t>(kReloads) * 4);
    // The one set that draws when the program ends, two programs of a
    // vertex and a fragment shader each, goes in the scene's teardown.
    EXPECT_EQ(0u, shaders.size());
    EXPECT_EQ(0u, programs.size());
    // While a reload builds, the old set and the new one live side by side.
    EXPECT_LE(mostShaders, 8u);
    EXPECT_LE(mostPrograms, 4u);
}
