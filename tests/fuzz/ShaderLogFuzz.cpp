// libFuzzer target: a driver's error log placed at the shader file's lines.
//
// The input's first line describes the blocks joined into the compiled text,
// each word FIRST+LINES (a block of LINES lines from file line FIRST; a
// leading '-' for a block from no file), and the rest is the driver's log.
// Every error the mapper places is checked against a second reading, written
// apart and simply: the joined text itself, walked a character at a time
// into a table of the block and block line each joined line comes from, and
// each log line matched by hand against the two formats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shaders/GlShaderMgr.h"
#include "shaders/ShaderLogLines.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Bounds on what the description may build, so that an input stays short
// to run while its blocks can still hold many times the log's lines.
constexpr std::size_t kMaxBlocks = 64;
constexpr long kMaxBlockLines = 65535;
constexpr long kMaxTotalLines = 1L << 18;
constexpr long kMaxFirstLine = 999999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number of 1 to `most` digits at text[*at], no more.
bool TakeNumber(std::string_view text, std::size_t* at, std::size_t most, long* value) {
    std::size_t n = 0;
    long v = 0;
    while (*at + n < text.size() && IsDigit(text[*at + n])) {
        if (++n > most) {
            return false;
        }
        v = v * 10 + (text[*at + n - 1] - '0');
    }
    if (n == 0) {
        return false;
    }
    *at += n;
    *value = v;
    return true;
}

bool TakeText(std::string_view text, std::size_t* at, std::string_view what) {
    if (text.compare(*at, what.size(), what) != 0) {
        return false;
    }
    *at += what.size();
    return true;
}

// The blocks the description names, each line of its text a plain "l".
bool ReadBlocks(std::string_view description, std::vector<ShdrInfo>* blocks) {
    long total = 0;
    std::size_t at = 0;
    while (at < description.size()) {
        if (description[at] == ' ') {
            at++;
            continue;
        }
        if (blocks->size() == kMaxBlocks) {
            return false;
        }
        ShdrInfo block;
        const bool fromFile = !TakeText(description, &at, "-");
        long first = 0, lines = 0;
        if (!TakeNumber(description, &at, 6, &first) || !TakeText(description, &at, "+") ||
            !TakeNumber(description, &at, 5, &lines) || first > kMaxFirstLine || lines > kMaxBlockLines) {
            return false;
        }
        total += lines;
        if (total > kMaxTotalLines) {
            return false;
        }
        if (fromFile) {
            block.fileName = "f" + std::to_string(blocks->size()) + ".glsl";
        }
        block.firstLine = first;
        for (long i = 0; i < lines; i++) {
            block.sourceText += "l\n";
        }
        blocks->push_back(std::move(block));
    }
    return true;
}

// Where a line of the joined text comes from.
struct Origin {
    std::size_t block;
    long line;  // 0-based within the block
};

// The joined text walked from its first character: a line starts at the
// text's start and after every line feed, and belongs to the block whose
// characters it starts among.
std::vector<Origin> LineTable(const std::vector<ShdrInfo>& blocks) {
    std::string joined;
    std::vector<std::size_t> ends;  // one past each block's last character
    for (const ShdrInfo& block : blocks) {
        joined += block.sourceText;
        ends.push_back(joined.size());
    }
    std::vector<Origin> table;
    std::size_t block = 0;
    long lineInBlock = 0;
    bool atLineStart = true;
    for (std::size_t i = 0; i < joined.size(); i++) {
        while (i >= ends[block]) {
            block++;
            lineInBlock = 0;
        }
        if (atLineStart) {
            table.push_back({block, lineInBlock++});
        }
        atLineStart = joined[i] == '\n';
    }
    return table;
}

// One log line as an error at a joined line, in either driver's form:
// "S:L(C): error: ..." or "ERROR: S:L: ...", each number 1 to 9 digits,
// trailing carriage returns and spaces not part of it; Mesa's indented
// lines under an error are notes.
bool MatchError(std::string_view line, long* joined, std::string* message) {
    const std::size_t last = line.find_last_not_of("\r ");
    line = last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
    std::size_t at = 0;
    long source = 0, number = 0, column = 0;
    if (TakeNumber(line, &at, 9, &source) && TakeText(line, &at, ":") && TakeNumber(line, &at, 9, &number) &&
        TakeText(line, &at, "(") && TakeNumber(line, &at, 9, &column) && TakeText(line, &at, "): ") &&
        line.compare(at, 6, "error:") == 0) {
        *joined = number;
        // Indented by two blanks or more after "error:", the line explains
        // the error above it (Mesa's candidate overloads): a note.
        std::size_t text = at + 6;
        while (text < line.size() && line[text] == ' ') {
            text++;
        }
        if (text < line.size() && text - (at + 6) >= 2) {
            *message = "note: " + std::string(line.substr(text));
        } else {
            *message = std::string(line.substr(at));
        }
        return true;
    }
    at = 0;
    if (TakeText(line, &at, "ERROR: ") && TakeNumber(line, &at, 9, &source) && TakeText(line, &at, ":") &&
        TakeNumber(line, &at, 9, &number) && TakeText(line, &at, ": ")) {
        *joined = number;
        *message = "error: " + std::string(line.substr(at));
        return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t feed = input.find('\n');
    if (feed == std::string_view::npos) {
        return 0;
    }
    std::vector<ShdrInfo> owned;
    if (!ReadBlocks(input.substr(0, feed), &owned)) {
        return 0;
    }
    const std::string_view log = input.substr(feed + 1);
    std::vector<const ShdrInfo*> blocks;
    for (const ShdrInfo& block : owned) {
        blocks.push_back(&block);
    }

    const std::vector<Origin> table = LineTable(owned);
    std::vector<std::string> expected;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = start;
        while (end < log.size() && log[end] != '\n') {
            end++;
        }
        const std::string_view line = log.substr(start, end - start);
        long joined = 0, read = 0;
        std::string message, readMessage;
        const bool error = MatchError(line, &joined, &message);
        Require(ReadLogError(line, &read, &readMessage) == error);
        Require(!error || (read == joined && readMessage == message));
        if (error && joined >= 1 && joined <= static_cast<long>(table.size())) {
            const Origin& origin = table[static_cast<std::size_t>(joined - 1)];
            const ShdrInfo& block = owned[origin.block];
            if (!block.fileName.empty() && block.firstLine > 0) {
                expected.push_back(block.fileName + ":" + std::to_string(block.firstLine + origin.line) + ": " +
                                   message);
            }
        }
        start = end + 1;
    }
    Require(ErrorsAtFileLines(log, blocks) == expected);
    return 0;
}
