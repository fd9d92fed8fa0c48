// The soak's judge on its own, fed readings recorded from real soak runs on
// two cores (settled resident memory in kB).
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/MemoryTrend.h"

namespace {

// One soak run with the spacing of its readings. The judge needs both, because it turns kB per
// reading into kB per rebuild; the text only labels a failure.
struct RecordedRun {
    const char* what;
    // Divides the step between neighbouring readings: at 90, a step of 270 kB is 3 kB per rebuild.
    int rebuildsPerReading;
    std::vector<long> readingsKb;
};

// The program as it is. The first four were read as the soak reads, always
// in the same state; the others every 100 rebuilds, in whatever state the
// keys had left, which moves the memory by up to 3 MB.
const RecordedRun kCleanRuns[] = {
    {"same state", 90, {96956, 98048, 97732, 97732, 98760, 97732, 97732, 98760, 97732, 97732, 97732, 97732}},
    {"same state, passing rises", 90,
     {98380, 99472, 99220, 99220, 99220, 99220, 99224, 99224, 100884, 99224, 99224, 100884}},
    {"same state", 90, {97108, 98136, 97824, 97824, 97824, 97820, 97824, 99416, 99420, 97820, 97820, 99416}},
    {"same state, a rise that stays", 90,
     {96928, 97892, 97704, 97704, 97704, 97704, 99428, 99300, 99492, 101280, 101280, 99492}},
    {"any state, builds beside it", 100,
     {106868, 108280, 107768, 107764, 110464, 107832, 107768, 107576, 107832, 108856, 111596, 109680, 109684}},
    {"any state", 100, {96956, 98048, 97340, 97732, 100856, 97468, 97732, 98796, 97340, 97736, 100868, 97404, 97732}},
    {"any state, late rises", 100,
     {96792, 97240, 97304, 97636, 97580, 97368, 97636, 97112, 97372, 99228, 98976, 99228, 100256}},
    {"any state", 100, {97052, 99644, 97564, 97828, 101864, 97500, 97824, 101376, 99488, 99424, 97304, 97564, 97828}},
};

// Builds that leak at every rebuild.
const RecordedRun kLeakingRuns[] = {
    {"3 kB buffer per rebuild", 100,
     {96892, 97652, 97988, 98820, 98640, 99384, 98888, 100172, 100976, 101736, 103092, 102380, 103288}},
    {"3 kB heap block per rebuild", 90,
     {98416, 99572, 99576, 99912, 98820, 100532, 100840, 99748, 101440, 102804, 102136, 102456}},
    {"30 kB heap block per rebuild", 90,
     {99776, 104008, 107524, 109388, 113932, 117148, 120376, 122224, 126392, 130124, 130524, 134560}},
};

// Lays a steady leak over a recorded run and keeps the run's own noise. Reading i comes i *
// rebuildsPerReading rebuilds after the first, so it is raised by that count times kbPerRebuild:
// with 3 kB and 90 rebuilds the readings gain 0, 270, 540 and so on, up to 2970 kB at the twelfth.
std::vector<long> WithLeak(const RecordedRun& run, double kbPerRebuild) {
    std::vector<long> readings = run.readingsKb;
    for (std::size_t i = 0; i < readings.size(); i++) {
        // The cast drops a fraction of a kB; with 3.0 and whole rebuild counts there is none to
        // drop.
        readings[i] += static_cast<long>(kbPerRebuild * run.rebuildsPerReading * static_cast<double>(i));
    }
    return readings;
}

}  // namespace

TEST(MemoryTrendTest, RecordedCleanRunsPassAndTheSameRunsWithTheSmallestLeakFail) {
    // Judging each run both as recorded and with the leak added holds the judge's limit from two
    // sides: too strict, and the rises of a clean run fail; too lax, and 3 kB per rebuild passes.
    for (const RecordedRun& run : kCleanRuns) {
        EXPECT_TRUE(SoakGrowthAcceptable(run.readingsKb, run.rebuildsPerReading))
            << run.what << ": " << FittedGrowthPerUnit(run.readingsKb, run.rebuildsPerReading)
            << " kB per rebuild";
        // One sphere's buffers at mesh 8, about 3 kB, left behind per rebuild.
        const std::vector<long> leaking = WithLeak(run, 3.0);
        EXPECT_FALSE(SoakGrowthAcceptable(leaking, run.rebuildsPerReading))
            << run.what << " with 3 kB per rebuild: "
            << FittedGrowthPerUnit(leaking, run.rebuildsPerReading) << " kB per rebuild";
    }
    // Real leaks do not climb evenly: the second run falls from 99912 to 98820 kB between its
    // fourth and fifth readings. A fall on the way must not get a leaking run accepted.
    for (const RecordedRun& run : kLeakingRuns) {
        EXPECT_FALSE(SoakGrowthAcceptable(run.readingsKb, run.rebuildsPerReading))
            << run.what << ": " << FittedGrowthPerUnit(run.readingsKb, run.rebuildsPerReading)
            << " kB per rebuild";
    }
}

// Short series whose growth can be worked out by hand. They show why the median is used: a rise
// that stays has the steps 0, 0, 0, 2000, 0, 0, 0, with a median of 0, where the mean would be
// about 286 kB per reading.
TEST(MemoryTrendTest, TheGrowthIsTheMedianStepOfTheSmoothedReadings) {
    const struct {
        const char* what;
        std::vector<long> readings;
        double kbPerUnit;
    } cases[] = {
        {"no reading", {}, 0.0},
        {"one reading", {1000}, 0.0},
        {"two readings: their one step", {1000, 1020}, 2.0},
        {"flat", {1000, 1000, 1000, 1000}, 0.0},
        {"a steady leak of 2 kB per unit", {1000, 1020, 1040, 1060, 1080}, 2.0},
        {"memory given back", {1080, 1060, 1040, 1020, 1000}, -2.0},
        {"one reading above the rest", {1000, 1000, 1000, 5000, 1000, 1000, 1000}, 0.0},
        {"one reading below the rest", {1000, 1000, 1000, 0, 1000, 1000, 1000}, 0.0},
        {"rises that pass", {1000, 4000, 1000, 3000, 3000, 1000, 1000}, 0.0},
        {"a rise that stays, halfway", {1000, 1000, 1000, 1000, 3000, 3000, 3000, 3000}, 0.0},
        {"a leak under one reading below", {1000, 1020, 1040, 0, 1080, 1100, 1120}, 2.0},
        {"a leak under one reading above and one below", {1000, 4020, 1040, 1060, 0, 1100, 1120}, 2.0},
        {"a leak under passing rises", {1000, 1020, 4040, 1060, 1080, 3100, 1120}, 2.0},
        // Smoothed 0, 0, 10, 40, 40: the mean of the middle two of 0, 0, 10, 30.
        {"an even number of steps", {0, 0, 10, 40, 40}, 0.5},
    };
    for (const auto& c : cases) {
        // Ten units lie between readings, so a step of 20 kB counts as 2.0. Fewer than two
        // readings have no step, and the growth is then 0.
        EXPECT_DOUBLE_EQ(c.kbPerUnit, FittedGrowthPerUnit(c.readings, 10)) << c.what;
    }
}
