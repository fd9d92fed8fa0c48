#include "tests/support/PlatformRuntime.h"

#include <cstdio>

std::string AssertionPattern(const std::string& where, const std::string& expression) {
    return where + ".*" + expression;
}

std::vector<std::string> ArgumentsOfCommandLine(const std::string& line) {
    // The shell runs the line as a call of a function that writes each of
    // its words, the line's first among them, ended by a NUL.
    const std::string script = "words() { for w; do printf '%s\\0' \"$w\"; done; }; words " + line;
    std::vector<std::string> words;
    FILE* shell = popen(script.c_str(), "r");
    if (shell == nullptr) {
        return words;
    }
    std::string word;
    for (int c = std::fgetc(shell); c != EOF; c = std::fgetc(shell)) {
        if (c == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(c);
        }
    }
    pclose(shell);
    return words;
}
