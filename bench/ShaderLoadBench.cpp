// Loading generated code-block files of 1 000, 10 000 and 100 000 blocks,
// in blocks and bytes per second. The cost should grow linearly with the
// number of blocks.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "shaders/GlShaderMgr.h"

namespace {

// A file of n blocks like those of a real shader file, made once per size.
const std::string& BlockFile(int n, long* bytes) {
    static std::map<int, std::pair<std::string, long>> files;
    auto found = files.find(n);
    if (found == files.end()) {
        char path[] = "/tmp/orvanel-bench-XXXXXX";
        const int fd = mkstemp(path);
        close(fd);
        std::string content;
        for (int i = 0; i < n; i++) {
            const std::string k = std::to_string(i);
            content += "// block " + k + "\n#beginglsl " + (i % 3 == 0 ? "vertexshader" : "codeblock") +
                       " block_" + k +
                       "\nuniform vec3 color" + k + ";\n"
                       "vec3 shade" + k + "(vec3 n, vec3 l) {\n"
                       "    return color" + k + " * max(dot(n, l), 0.0);\n"
                       "}\n#endglsl\n";
        }
        std::ofstream(path, std::ios::binary) << content;
        found = files.emplace(n, std::make_pair(std::string(path), static_cast<long>(content.size()))).first;
        std::atexit([] {
            for (const auto& file : files) {
                std::remove(file.second.first.c_str());
            }
        });
    }
    *bytes = found->second.second;
    return found->second.first;
}

void BM_LoadShaderSource(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    long bytes = 0;
    const std::string& path = BlockFile(blocks, &bytes);
    for (auto _ : state) {
        if (!GlShaderMgr::LoadShaderSource(path.c_str())) {
            state.SkipWithError("the generated file did not load");
            break;
        }
        // Emptying the table is not part of loading.
        state.PauseTiming();
        GlShaderMgr::ClearBlockTable();
        state.ResumeTiming();
    }
    GlShaderMgr::ClearBlockTable();
    state.SetItemsProcessed(state.iterations() * blocks);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["blocks"] = blocks;
}

}  // namespace

BENCHMARK(BM_LoadShaderSource)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

