#include "MemoryTrend.h"

#include <algorithm>
#include <cstddef>

double FittedGrowthPerUnit(const std::vector<long>& readingsKb, int unitsPerStep) {
    const std::size_t n = readingsKb.size();
    if (n < 2) {
        return 0.0;
    }
    std::vector<long> floor(readingsKb);
    for (std::size_t i = n - 1; i-- > 0;) {
        floor[i] = std::min(floor[i], floor[i + 1]);
    }
    std::vector<double> steps;
    for (std::size_t i = 1; i < n; i++) {
        steps.push_back(static_cast<double>(floor[i] - floor[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const std::size_t middle = steps.size() / 2;
    const double median =
        steps.size() % 2 == 1 ? steps[middle] : (steps[middle - 1] + steps[middle]) / 2.0;
    return median / static_cast<double>(unitsPerStep);
}

bool SoakGrowthAcceptable(const std::vector<long>& readingsKb, int rebuildsPerReading) {
    return FittedGrowthPerUnit(readingsKb, rebuildsPerReading) < kSoakBoundKbPerRebuild;
}
