// Judging a soak's resident memory by its trend rather than by one
// difference.
//
// Readings are taken at equal steps of work, always in the same state of the
// program. Between two such readings the memory mostly stays put to the kB,
// but now and then the driver's allocator moves it by one or two MB, up or
// down, for one reading or for several, and a few times it stays up. A leak
// instead adds the same amount at every step, for good.
//
// So the judge smooths the readings first: each reading but the first and
// the last becomes the median of itself and its two neighbours, which drops
// a reading that stands out, above the rest or below, and keeps a leak's
// steady rise as it is. The growth is then the median of the smoothed
// readings' steps: a rise that passes over two readings moves two steps, up
// and down, and a rise that stays moves one, wherever it comes; the median
// passes both by, while a leak moves every step.
#pragma once

#include <vector>

// The fitted growth in kB per unit of work, for readings taken every
// unitsPerStep units: the median step of the smoothed readings, divided by
// unitsPerStep. Negative when memory is given back; 0 with fewer than two
// readings.
double FittedGrowthPerUnit(const std::vector<long>& readingsKb, int unitsPerStep);

// The soak's bound on the fitted growth, in kB per mesh rebuild.
//
// The leak the soak exists to catch is an OpenGL object or a heap block that
// a rebuild leaves behind; the smallest, one sphere's buffers at mesh 8,
// holds about 3 kB. The runs recorded in MemoryTrendTest, of the program as
// it is on two cores, fit at 0.00 to 0.34 kB per rebuild, the noisiest ones
// read in whatever state the keys had left; the same readings with 3 kB per
// rebuild added fit at 2.54 to 3.54; a build with a 3 kB heap leak per
// rebuild fits at 3.56, one that leaves a 3 kB buffer behind at 6.48, one
// with 30 kB at 39. The bound sits halfway between a clean run and the bare
// 3 kB payload, with a margin of over 1 kB to either side.
constexpr double kSoakBoundKbPerRebuild = 1.5;

// Whether readings taken every rebuildsPerReading rebuilds stay below it.
bool SoakGrowthAcceptable(const std::vector<long>& readingsKb, int rebuildsPerReading);

// The bound on the same fitted growth for reloads of the shader file, in kB
// per reload, judged on readings every 20 reloads of good and broken files
// in turn. Four runs of the program as it is, traced by apitrace on two
// cores, fit at 0.4, 1.4, 2.8 and 7.2 kB per reload, the last two with a
// rise of 1 MB that stays from the eighth of their nine readings on; a
// build that keeps every replaced set of programs and shaders fits at
// 1 011 kB, a steady rise. The bound sits seven times above the highest
// clean run and twenty times below the leak. Smaller objects that a reload
// could leave behind, a shader that failed to compile, say, are caught by
// the trace of the same run, which counts every shader and program made and
// deleted.
constexpr double kReloadBoundKbPerReload = 50.0;
