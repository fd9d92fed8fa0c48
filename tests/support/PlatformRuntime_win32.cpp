/*
 * Puts the expression before the place in an assertion's pattern, and has Windows split a command
 * line as wide text before each word returns to UTF-8.
 */
#include "tests/support/PlatformRuntime.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/WidePath.h"

std::string AssertionPattern(const std::string& where, const std::string& expression) {
    return expression + ".*" + where;
}

std::vector<std::string> ArgumentsOfCommandLine(const std::string& line) {
    std::vector<std::string> words;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(WidePath(line).c_str(), &count);
    if (wide == nullptr) {
        return words;
    }
    for (int i = 0; i < count; i++) {
        words.push_back(Utf8Text(wide[i]));
    }
    // Frees the array and its words together, after the last conversion.
    LocalFree(wide);
    return words;
}
