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
