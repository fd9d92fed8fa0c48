#include "shaders/GlslTarget.h"

#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the line is "#version 330 core", with any blanks between and
// around its words (and after the '#', as the preprocessor allows).
bool IsDesktopVersionLine(const std::string& text, std::size_t begin, std::size_t end) {
    const char* const words[] = {"#", "version", "330", "core"};
    std::size_t at = begin;
    for (const char* word : words) {
        while (at < end && IsBlank(text[at])) {
            at++;
        }
        const std::string w(word);
        if (text.compare(at, w.size(), w) != 0 || at + w.size() > end) {
            return false;
        }
        at += w.size();
        // "#" may touch the next word; the others end at a blank or the line's end.
        if (w != "#" && at < end && !IsBlank(text[at])) {
            return false;
        }
    }
    while (at < end && IsBlank(text[at])) {
        at++;
    }
    return at == end;
}

}  // namespace

std::string ToGlslEs300(const std::string& text) {
    std::string out;
    std::size_t begin = 0;
    int line = 1;
    bool changed = false;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const bool lastLine = end == std::string::npos;
        if (lastLine) {
            end = text.size();
        }
        if (IsDesktopVersionLine(text, begin, end)) {
            out += "#version 300 es\nprecision highp float;\nprecision highp int;\n#line " +
                   std::to_string(line + 1);
            changed = true;
        } else {
            out.append(text, begin, end - begin);
        }
        if (!lastLine) {
            out += '\n';
        }
        begin = end + 1;
        line++;
    }
    return changed ? out : text;
}

namespace {

// Where a line starts or ends, for the lines after it: inside a block
// comment, or joined to the next line by a backslash, in a // comment or
// in code.
struct LineState {
    bool inBlockComment = false;
    bool joined = false;
    bool joinedInComment = false;
};

// The state at the end of the line text[begin, end), from the state at its start.
LineState StateAfter(const std::string& text, std::size_t begin, std::size_t end, LineState state) {
    bool inLineComment = state.joined && state.joinedInComment;
    for (std::size_t i = begin; i < end; i++) {
        if (state.inBlockComment) {
            if (text[i] == '*' && i + 1 < end && text[i + 1] == '/') {
                state.inBlockComment = false;
                i++;
            }
        } else if (!inLineComment && text[i] == '/' && i + 1 < end && (text[i + 1] == '/' || text[i + 1] == '*')) {
            inLineComment = text[i + 1] == '/';
            state.inBlockComment = text[i + 1] == '*';
            i++;
        }
    }
    state.joined = !state.inBlockComment && end > begin && text[end - 1] == '\\';
    state.joinedInComment = state.joined && inLineComment;
    return state;
}

// A long line of code, starting outside any comment, without its comments'
// text and cut at its blanks; the caller has checked that it is no
// directive and joins no other line.
std::string CutLine(const std::string& text, std::size_t begin, std::size_t end) {
    std::string code;
    for (std::size_t i = begin; i < end; i++) {
        if (text[i] == '/' && i + 1 < end && text[i + 1] == '/') {
            break;  // the rest is the comment's
        }
        if (text[i] == '/' && i + 1 < end && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string::npos || close + 2 > end) {
                code += "/*";  // open until a later line
                break;
            }
            code += ' ';
            i = close + 1;
            continue;
        }
        code += text[i];
    }
    std::string out;
    std::size_t piece = 0;
    for (std::size_t i = 0; i < code.size(); i++) {
        if (piece >= kLongestDriverLine / 2 && IsBlank(code[i])) {
            out += "\n#line __LINE__ - 1\n";
            piece = 0;
            continue;
        }
        out += code[i];
        piece++;
    }
    return out;
}

}  // namespace

std::string WithShortLines(const std::string& text) {
    std::string out;
    LineState state;
    bool changed = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const bool lastLine = end == std::string::npos;
        if (lastLine) {
            end = text.size();
        }
        const std::size_t first = text.find_first_not_of(" \t", begin);
        const bool directive = first != std::string::npos && first < end && text[first] == '#';
        const LineState after = StateAfter(text, begin, end, state);
        if (end - begin > kLongestDriverLine && !state.inBlockComment && !state.joined && !after.joined &&
            !directive) {
            out += CutLine(text, begin, end);
            changed = true;
        } else {
            out.append(text, begin, end - begin);
        }
        if (!lastLine) {
            out += '\n';
        }
        state = after;
        begin = end + 1;
    }
    return changed ? out : text;
}
