// A compiler's log mapped to the shader file's lines: a text of 2 MB in
// the blocks of a shader list, with as many errors as the driver reports
// for a text that is wrong everywhere (one on each line, 80 000). The time
// should grow with the text plus the errors, not with their product: the
// rows for 16 000 and 80 000 errors over the same text show which it is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shaders/GlShaderMgr.h"
#include "shaders/ShaderLogLines.h"

namespace {

const long kTextBytes = 2 * 1024 * 1024;
const int kBlocks = 40;

struct LogCase {
    std::vector<ShdrInfo> owned;
    std::vector<const ShdrInfo*> blocks;
    std::string log;
};

// The blocks hold lines of 26 bytes; the errors fall on evenly spread lines.
LogCase MakeCase(long errors) {
    LogCase c;
    const std::string line = "    vec3 lx = normalize(;\n";
    const long blockLines = kTextBytes / static_cast<long>(line.size()) / kBlocks;
    const long lines = blockLines * kBlocks;
    c.owned.resize(kBlocks);
    long firstLine = 1;
    for (int k = 0; k < kBlocks; k++) {
        ShdrInfo& block = c.owned[static_cast<std::size_t>(k)];
        block.fileName = "DurEdodu.glsl";
        block.firstLine = firstLine + 1;  // after the block's ### line
        for (long i = 0; i < blockLines; i++) {
            block.sourceText += line;
        }
        firstLine += blockLines + 1;
    }
    for (const ShdrInfo& block : c.owned) {
        c.blocks.push_back(&block);
    }
    for (long e = 0; e < errors; e++) {
        const std::int64_t line = 1 + static_cast<std::int64_t>(e) * lines / errors;
        c.log += "0:" + std::to_string(line) + "(24): error: syntax error, unexpected ';'\n";
    }
    return c;
}

void BM_ErrorsAtFileLines(benchmark::State& state) {
    const LogCase c = MakeCase(state.range(0));
    std::size_t placed = 0;
    for (auto _ : state) {
        const std::vector<std::string> lines = ErrorsAtFileLines(c.log, c.blocks);
        placed = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["errors placed"] = static_cast<double>(placed);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            (kTextBytes + static_cast<std::int64_t>(c.log.size())));
}
BENCHMARK(BM_ErrorsAtFileLines)->Arg(16000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
