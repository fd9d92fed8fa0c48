// The block table and the code-block file loader. Nothing here touches
// OpenGL; compilation and linking are in GlShaderCompile.cpp.
#include "shaders/GlShaderMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "messages/Messages.h"
#include "platform/RegularFile.h"

std::deque<ShdrInfo> GlShaderMgr::table;
std::unordered_map<std::string_view, std::size_t> GlShaderMgr::firstByName;
std::deque<ShdrInfo> GlShaderMgr::setAside;
std::unordered_map<std::string_view, std::size_t> GlShaderMgr::setAsideByName;
bool GlShaderMgr::freshOpen = false;

const char* const GlShaderMgr::kShaderTypeWords[4] = {"vertexshader", "fragmentshader",
                                                      "geometryshader", "codeblock"};

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A view of a line: the loader looks at its words in place and copies only
// the text of block lines and the two words of a begin line.
struct Line {
    const char* data;
    std::size_t size;
};

// The word that starts at or after *pos, which moves past it; empty when the
// line has no more words.
std::string NextWord(const Line& line, std::size_t* pos) {
    std::size_t start = *pos;
    while (start < line.size && IsSpace(line.data[start])) {
        start++;
    }
    std::size_t end = start;
    while (end < line.size && !IsSpace(line.data[end])) {
        end++;
    }
    *pos = end;
    return std::string(line.data + start, end - start);
}

// Whether the line's first word begins with the marker; *pos is then where
// the first word ends.
bool FirstWordStartsWith(const Line& line, const char* marker, std::size_t length,
                         std::size_t* pos) {
    std::size_t start = 0;
    while (start < line.size && IsSpace(line.data[start])) {
        start++;
    }
    if (line.size - start < length || std::memcmp(line.data + start, marker, length) != 0) {
        return false;
    }
    *pos = start + length;
    while (*pos < line.size && !IsSpace(line.data[*pos])) {
        (*pos)++;
    }
    return true;
}

void PrintError(const std::string& text) { ReportMessage(text); }

// "the block `NAME' begun on line N", for a block left open.
std::string OpenBlock(const ShdrInfo& block) {
    return "the block `" + block.name + "' begun on line " + std::to_string(block.firstLine - 1);
}

// Why a begin line was refused, once AllocateShdrInfo has lowered its type
// word: a type word not in the table, else a name already taken.
std::string RefusedBeginLine(const std::string& typeWord, const std::string& blockName, const char* fileName) {
    bool known = false;
    for (const char* word : GlShaderMgr::kShaderTypeWords) {
        known = known || typeWord == word;
    }
    if (!known) {
        return "`" + typeWord + "' is no shader type: vertexshader, fragmentshader, geometryshader or codeblock";
    }
    const std::size_t at = GlShaderMgr::FindShdrInfo(blockName);
    if (at < GlShaderMgr::BlockTable().size()) {
        const ShdrInfo& first = GlShaderMgr::BlockTable()[at];
        if (first.fileName == fileName && first.firstLine > 0) {
            return "a second block named `" + blockName + "'; the first begins on line " +
                   std::to_string(first.firstLine - 1);
        }
        if (!first.fileName.empty()) {
            return "a second block named `" + blockName + "'; the first came from " + first.fileName;
        }
    }
    return "a second block named `" + blockName + "'";
}

// Opens the file for reading when it is a regular file of at most
// GlShaderMgr::kMaxFileBytes (RegularFile.h). A refused file gets one
// line and null; *size is the file's size when it opened.
std::FILE* OpenRegularFile(const char* fileName, std::size_t* size) {
    const OpenedFile opened = OpenIfRegular(fileName);
    if (opened.file == nullptr && opened.notRegular == nullptr) {
        PrintError(std::string("GlShaderMgr::LoadShaderSource: Failed to open shader source file ") +
                   fileName + ".\n");
        return nullptr;
    }
    if (opened.file == nullptr) {
        PrintError(std::string("GlShaderMgr::LoadShaderSource: Shader source file ") + fileName +
                   " is " + opened.notRegular + ", not a regular file; not read.\n");
        return nullptr;
    }
    if (opened.size > GlShaderMgr::kMaxFileBytes) {
        PrintError(std::string("GlShaderMgr::LoadShaderSource: Shader source file ") + fileName +
                   " is " + std::to_string(opened.size) +
                   " bytes, over the limit of " + std::to_string(GlShaderMgr::kMaxFileBytes) +
                   " bytes (64 MiB); not read.\n");
        std::fclose(opened.file);
        return nullptr;
    }
    *size = static_cast<std::size_t>(opened.size);
    return opened.file;
}

// Reads a whole file of at most limit bytes and hands out its lines; a line
// feed, and a carriage return directly before it, end a line and are not
// part of it. Lines have no length limit. A file that grows past the limit
// while it is read is not read further: tooLarge() then says so.
class LineReader {
public:
    LineReader(std::FILE* file, std::size_t expectedSize, std::size_t limit) {
        content_.reserve(expectedSize);
        char chunk[1 << 16];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            if (content_.size() + n > limit) {
                tooLarge_ = true;
                break;
            }
            content_.append(chunk, n);
        }
        failed_ = std::ferror(file) != 0;
    }

    // Where the next line starts; after the last line, the file's size.
    std::size_t Offset() const { return next_; }

    // The source text of the consecutive lines between two offsets: each
    // line followed by one line feed, the carriage returns of CR LF line ends
    // dropped. Built in one piece rather than line by line.
    std::string TextBetween(std::size_t from, std::size_t to) const {
        std::string text;
        text.reserve(to - from + 1);
        const char* p = content_.data() + from;
        const char* const end = content_.data() + to;
        while (p < end) {
            const char* feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            if (feed == nullptr) {
                text.append(p, end);  // the file's last line, without a line feed
                text += '\n';
                break;
            }
            text.append(p, feed > p && feed[-1] == '\r' ? feed - 1 : feed);
            text += '\n';
            p = feed + 1;
        }
        return text;
    }

    bool Next(Line* line) {
        if (next_ >= content_.size()) {
            return false;
        }
        const char* start = content_.data() + next_;
        const std::size_t rest = content_.size() - next_;
        const void* feed = std::memchr(start, '\n', rest);
        std::size_t length = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : rest;
        next_ += feed ? length + 1 : length;
        if (feed && length > 0 && start[length - 1] == '\r') {
            length--;
        }
        *line = Line{start, length};
        return true;
    }
    bool Failed() const { return failed_; }
    bool TooLarge() const { return tooLarge_; }
    bool StartsWith(const char* bytes, std::size_t length) const {
        return content_.size() >= length && std::memcmp(content_.data(), bytes, length) == 0;
    }
    bool HoldsNul() const { return content_.find('\0') != std::string::npos; }

private:
    std::string content_;
    std::size_t next_ = 0;
    bool failed_ = false;
    bool tooLarge_ = false;
};

}  // namespace

bool GlShaderMgr::IndexLastRecord() {
    return firstByName.emplace(table.back().name, table.size() - 1).second;
}

void GlShaderMgr::AppendRecord(ShdrInfo record) {
    table.push_back(std::move(record));
    // The first record of a name keeps its place in the index.
    IndexLastRecord();
}

void GlShaderMgr::ClearBlockTable() {
    firstByName.clear();  // its keys are views of the table's names
    table.clear();
    setAsideByName.clear();
    setAside.clear();
    freshOpen = false;
}

std::size_t GlShaderMgr::FindShdrInfo(const std::string& name) {
    const auto found = firstByName.find(name);
    return found == firstByName.end() ? table.size() : found->second;
}

bool GlShaderMgr::AllocateShdrInfo(std::string& typeWord, const std::string& blockName) {
    for (char& c : typeWord) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    int type = -1;
    for (int i = 0; i < 4 && type < 0; i++) {
        if (typeWord == kShaderTypeWords[i]) {
            type = i;
        }
    }
    if (type < 0) {
        PrintError("GlShaderMgr::AllocateShdrInfo: Invalid shader type name `" + typeWord + "'.\n");
        return false;
    }
    // The record goes in first so that the index can refer to its name: one
    // lookup then both finds a name already taken and indexes a new one.
    ShdrInfo record;
    record.shaderType = type;
    record.name = blockName;
    table.push_back(std::move(record));
    if (!IndexLastRecord()) {
        table.pop_back();
        PrintError("GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `" + blockName +
                   "'.\n");
        return false;
    }
    return true;
}

bool GlShaderMgr::LoadShaderSource(const char* fileName) {
    std::size_t size = 0;
    std::FILE* file = OpenRegularFile(fileName, &size);
    if (file == nullptr) {
        return false;
    }
    const std::size_t startCount = table.size();
    bool blockOpen = false;
    long lineNumber = 1;

    // Prints the message (if any) and the error report, then the error once
    // more as a line of the file where an editor shows it (when placed is
    // not empty: "FILE:LINE: error: ..."), and gives up.
    auto fail = [&](const char* message, long placedLine = 0, const std::string& placed = std::string()) {
        if (message != nullptr) {
            PrintError(std::string(message) + "\n");
        }
        PrintError("     Error on line " + std::to_string(lineNumber) + " of " + fileName + ".\n");
        if (!placed.empty()) {
            ReportFileLine(std::string(fileName) + ":" + std::to_string(placedLine) + ": error: " + placed);
        }
        std::fclose(file);
        return false;
    };

    LineReader reader(file, size, kMaxFileBytes);
    if (reader.TooLarge()) {
        PrintError(std::string("GlShaderMgr::LoadShaderSource: Shader source file ") + fileName +
                   " grew over the limit of " + std::to_string(kMaxFileBytes) +
                   " bytes (64 MiB) while it was read; not read.\n");
        std::fclose(file);
        return false;
    }
    // The open block's text lines run from textStart to the line in hand.
    std::size_t textStart = 0;
    auto closeBlock = [&](std::size_t textEnd) {
        table.back().sourceText = reader.TextBetween(textStart, textEnd);
        blockOpen = false;
    };
    Line line{nullptr, 0};
    for (std::size_t lineStart = 0; reader.Next(&line); lineStart = reader.Offset(), lineNumber++) {
        std::size_t pos = 0;
        if (FirstWordStartsWith(line, "#beginglsl", 10, &pos)) {
            if (blockOpen) {
                closeBlock(lineStart);  // the open block keeps the text read so far
                return fail("GlShaderMgr::LoadShaderSource: Unexpected #beginglsl while reading "
                            "source code.",
                            lineNumber, "#beginglsl inside " + OpenBlock(table.back()) + ", which has no #endglsl");
            }
            std::string typeWord = NextWord(line, &pos);
            const std::string blockName = NextWord(line, &pos);
            if (!AllocateShdrInfo(typeWord, blockName)) {
                return fail(nullptr, lineNumber, RefusedBeginLine(typeWord, blockName, fileName));
            }
            blockOpen = true;
            textStart = reader.Offset();
            table.back().fileName = fileName;
            table.back().firstLine = lineNumber + 1;
        } else if (FirstWordStartsWith(line, "#endglsl", 8, &pos)) {
            if (!blockOpen) {
                // A byte order mark hides the first line's marker.
                const bool hidden = lineNumber > 1 && reader.StartsWith("\xEF\xBB\xBF#beginglsl", 13);
                return fail("GlShaderMgr::LoadShaderSource: Unexpected #endglsl encountered.", lineNumber,
                            hidden ? "#endglsl outside a block: the #beginglsl of line 1 is not read as one behind "
                                     "the byte order mark; save the file as UTF-8 without one"
                                   : "#endglsl outside a block");
            }
            closeBlock(lineStart);
        }
    }
    // What was read of an open block stays in its record, whatever ends it.
    if (blockOpen) {
        closeBlock(reader.Offset());
        blockOpen = true;
    }
    // A file that cannot be read to its end (an I/O error) is not a
    // successful load, whatever it gave before.
    if (reader.Failed()) {
        return fail((std::string("GlShaderMgr::LoadShaderSource: Failed to read shader source file ") +
                     fileName + ".")
                        .c_str());
    }
    if (blockOpen) {
        return fail("GlShaderMgr::LoadShaderSource: Unexpected EOF encountered, missing #endglsl.",
                    table.back().firstLine - 1, OpenBlock(table.back()) + " has no #endglsl: the file ends inside it");
    }
    if (table.size() == startCount) {
        const bool utf16 = reader.StartsWith("\xFF\xFE", 2) || reader.StartsWith("\xFE\xFF", 2);
        return fail("GlShaderMgr::LoadShaderSource: File contained no #beginglsl line!", 1,
                    utf16 ? "the file is in UTF-16; it is read as ASCII or UTF-8: save it as UTF-8"
                    : reader.HoldsNul() ? "no #beginglsl line, and NUL bytes as in a file in UTF-16; save it as UTF-8"
                                        : "no #beginglsl line: the file holds no block");
    }
    std::fclose(file);
    return true;
}
