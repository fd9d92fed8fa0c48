// libFuzzer target: arbitrary bytes as a code-block shader file. The loader
// must neither crash, hang, leak nor read out of bounds, and whatever it
// leaves in the block table must be consistent.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "shaders/GlShaderMgr.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input becomes a file in memory, opened by its /proc path.
    static const int fd = memfd_create("shader-file", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    Require(fd >= 0);
    Require(ftruncate(fd, 0) == 0);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        Require(n > 0);
        done += static_cast<std::size_t>(n);
    }

    GlShaderMgr::ClearBlockTable();
    const bool loaded = GlShaderMgr::LoadShaderSource(path.c_str());
    const auto& table = GlShaderMgr::BlockTable();
    Require(!loaded || !table.empty());
    std::size_t textBytes = 0;
    for (std::size_t k = 0; k < table.size(); k++) {
        const ShdrInfo& record = table[k];
        Require(record.shaderType >= 0 && record.shaderType <= 3);
        Require(record.shaderId == 0);
        Require(GlShaderMgr::FindShdrInfo(record.name) == k);  // names are unique
        Require(record.sourceText.empty() || record.sourceText.back() == '\n');
        textBytes += record.sourceText.size();
    }
    // Source texts are lines of the input, each with one line feed added.
    Require(textBytes <= 2 * size);
    GlShaderMgr::ClearBlockTable();
    return 0;
}
