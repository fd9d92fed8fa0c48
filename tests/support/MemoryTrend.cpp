/*
 * Reduces a series of memory readings to one growth rate and compares it with the soak's bound.
 */
#include "tests/support/MemoryTrend.h"

#include <algorithm>
#include <cstddef>

namespace {

// For 5, 9, 2 this is max(5, min(9, 2)) = 5.
long MedianOfThree(long a, long b, long c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

}  // namespace

double FittedGrowthPerUnit(const std::vector<long>& readingsKb, int unitsPerStep) {
    const std::size_t n = readingsKb.size();
    if (n < 2) {
        return 0.0;
    }
    std::vector<long> smoothed(readingsKb);
    for (std::size_t i = 1; i + 1 < n; i++) {
        // Neighbours come from the raw readings, so one smoothed value never feeds the next. Raw
        // 100, 103, 2000, 109 become 100, 103, 109, 109, whose median step is 3.
        smoothed[i] = MedianOfThree(readingsKb[i - 1], readingsKb[i], readingsKb[i + 1]);
    }
    std::vector<double> steps;
    for (std::size_t i = 1; i < n; i++) {
        steps.push_back(static_cast<double>(smoothed[i] - smoothed[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const std::size_t middle = steps.size() / 2;
    const double median = steps.size() % 2 == 1 ? steps[middle] : (steps[middle - 1] + steps[middle]) / 2.0;
    return median / static_cast<double>(unitsPerStep);
}

bool SoakGrowthAcceptable(const std::vector<long>& readingsKb, int rebuildsPerReading) {
    return FittedGrowthPerUnit(readingsKb, rebuildsPerReading) < kSoakBoundKbPerRebuild;
}
