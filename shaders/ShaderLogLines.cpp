#include "shaders/ShaderLogLines.h"

#include <algorithm>
#include <cstddef>

#include "shaders/GlShaderMgr.h"

namespace {

// Reads decimal digits at *pos into *value; false when there are none.
bool ReadNumber(std::string_view text, std::size_t* pos, long* value) {
    const std::size_t start = *pos;
    long n = 0;
    // Nine digits at most, so n fits even a 32-bit long; a tenth stays unread and makes the
    // following Expect fail.
    while (*pos < text.size() && text[*pos] >= '0' && text[*pos] <= '9' && *pos - start < 9) {
        n = 10 * n + (text[*pos] - '0');
        (*pos)++;
    }
    *value = n;
    return *pos > start;
}

bool Expect(std::string_view text, std::size_t* pos, std::string_view what) {
    if (text.substr(*pos, what.size()) != what) {
        return false;
    }
    *pos += what.size();
    return true;
}

// "SOURCE:LINE" at *pos.
bool ReadPlace(std::string_view text, std::size_t* pos, long* line) {
    long source = 0;
    return ReadNumber(text, pos, &source) && Expect(text, pos, ":") && ReadNumber(text, pos, line);
}

}  // namespace

bool ReadLogError(std::string_view logLine, long* joinedLine, std::string* message) {
    while (!logLine.empty() && (logLine.back() == '\r' || logLine.back() == ' ')) {
        logLine.remove_suffix(1);
    }
    std::size_t pos = 0;
    long line = 0;
    // Mesa: "0:54(1): error: ..."
    if (ReadPlace(logLine, &pos, &line) && Expect(logLine, &pos, "(")) {
        long column = 0;
        if (ReadNumber(logLine, &pos, &column) && Expect(logLine, &pos, "): ") &&
            logLine.substr(pos, 6) == "error:") {
            *joinedLine = line;
            // Mesa indents what it adds under an error, as its list of the
            // overloads it tried, but labels each such line an error too;
            // it explains the error above and is no error of its own.
            const std::string_view rest = logLine.substr(pos + 6);
            const std::size_t text = rest.find_first_not_of(' ');
            if (text != std::string_view::npos && text >= 2) {
                *message = "note: " + std::string(rest.substr(text));
            } else {
                *message = std::string(logLine.substr(pos));
            }
            return true;
        }
        return false;
    }
    // ANGLE: "ERROR: 0:54: ..."
    pos = 0;
    if (Expect(logLine, &pos, "ERROR: ") && ReadPlace(logLine, &pos, &line) && Expect(logLine, &pos, ": ")) {
        *joinedLine = line;
        *message = "error: " + std::string(logLine.substr(pos));
        return true;
    }
    return false;
}

std::vector<std::string> ErrorsAtFileLines(std::string_view log, const std::vector<const ShdrInfo*>& blocks) {
    // The joined line each block starts on, counted once: every line of a
    // block ends with a line feed, so the next block starts on a line of its
    // own. The last entry is the line after the last block.
    std::vector<long> starts(1, 1);
    starts.reserve(blocks.size() + 1);
    for (const ShdrInfo* block : blocks) {
        const long lines = static_cast<long>(std::count(block->sourceText.begin(), block->sourceText.end(), '\n'));
        starts.push_back(starts.back() + lines);
    }
    std::vector<std::string> placed;
    while (!log.empty()) {
        const std::size_t feed = log.find('\n');
        const std::string_view logLine = log.substr(0, feed);
        log = feed == std::string_view::npos ? std::string_view() : log.substr(feed + 1);
        long joined = 0;
        std::string message;
        if (!ReadLogError(logLine, &joined, &message) || joined < 1) {
            continue;
        }
        // The block whose first line is the last one at or before the
        // error's; an empty block starts where the next does and holds none.
        const auto after = std::upper_bound(starts.begin(), starts.end(), joined);
        if (after == starts.end()) {
            continue;  // past the last block
        }
        const std::size_t k = static_cast<std::size_t>(after - starts.begin()) - 1;
        const ShdrInfo* block = blocks[k];
        if (!block->fileName.empty() && block->firstLine > 0) {
            placed.push_back(block->fileName + ":" + std::to_string(block->firstLine + joined - starts[k]) + ": " +
                             message);
        }
    }
    return placed;
}
