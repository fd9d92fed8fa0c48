// Judging a soak's resident memory by its trend rather than by one
// difference.
//
// Readings are taken at equal steps of work, always in the same state of the
// program. Between two such readings the memory mostly stays put to the kB,
// but now and then the driver's allocator moves it by one or two MB, for one
// reading or for several, and a few times it stays up. A leak instead adds
// the same amount at every step, for good.
//
// So the judge looks at the floor: for each reading, the least reading from
// it to the end, the memory the program still comes back down to. Rises
// that pass do not reach the floor; a leak lifts it at every step. The
// growth is the median of the floor's steps: a rise that stays moves one
// step, which the median ignores, while a leak moves them all.
#pragma once

#include <vector>

// The fitted growth in kB per unit of work, for readings taken every
// unitsPerStep units: the median step of the readings' floor, divided by
// unitsPerStep. 0 with fewer than two readings.
double FittedGrowthPerUnit(const std::vector<long>& readingsKb, int unitsPerStep);

// The soak's bound on the fitted growth, in kB per mesh rebuild.
//
// The leak the soak exists to catch is an OpenGL object that a rebuild leaves
// behind; the smallest, one sphere's buffers at mesh 8, holds about 3 kB. A
// build that leaves one 3 kB buffer behind per rebuild was measured: its
// fitted growth came out at 6.4 to 7.2 kB per rebuild, since the driver's
// bookkeeping comes with every buffer. Twelve runs of the program as it is,
// on two cores, alone and with builds and tests beside it, all came out at
// exactly 0 (among them runs read in whatever state the keys had left, which
// are noisier), and the same readings with 3 kB per rebuild added at 2.0 to
// 4.6. The bound sits halfway between a clean run and the bare 3 kB payload,
// so that even a leak that cost no more than its data would fail.
constexpr double kSoakBoundKbPerRebuild = 1.5;

// Whether readings taken every rebuildsPerReading rebuilds stay below it.
bool SoakGrowthAcceptable(const std::vector<long>& readingsKb, int rebuildsPerReading);

// The bound on the same fitted growth for reloads of the shader file, in kB
// per reload, judged on readings every 20 reloads of good and broken files
// in turn. Four runs of the program as it is, on two cores, with and without
// apitrace, came out at 0.5 to 2.5 kB per reload; a build that keeps every
// replaced set of programs and shaders came out at 1 010 kB, twice over.
// The bound sits twenty times above the first and twenty times below the
// second. Smaller objects that a reload could leave behind, a shader that
// failed to compile, say, are caught by the trace of the same run, which
// counts every shader and program made and deleted.
constexpr double kReloadBoundKbPerReload = 50.0;
