/*
 * Recognises the names of saved pictures and finds one in the program's output. WaitForSaved polls
 * the output and lets IsPictureName mark where the name ends.
 */
#include "tests/support/SavedPicture.h"

#include <cctype>
#include <ctime>

#include "tests/support/Wait.h"

bool IsPictureName(const std::string& text, std::size_t pos, std::size_t* end) {
    // Each d stands for a digit; the other characters must match as they are.
    const std::string shape = "orvanel-dddddddd-dddddd";
    if (text.size() < pos + shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); i++) {
        const char c = text[pos + i];
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) {
            return false;
        }
    }
    std::size_t at = pos + shape.size();
    if (at < text.size() && text[at] == '-') {
        const std::size_t digits = ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            at++;
        }
        // A dash needs a digit after it: "-2.png" passes, "-.png" does not.
        if (at == digits) {
            return false;
        }
    }
    if (text.compare(at, 4, ".png") != 0) {
        return false;
    }
    *end = at + 4;
    return true;
}

std::string WaitForSaved(OrvanelProcess* program, double timeoutSeconds, const std::string& lineEnd) {
    std::string name;
    WaitUntil(
        [&] {
            const std::string out = program->Stdout();
            // Looks at the first "Saved " in the output, so a later picture's name is not
            // returned. Requiring lineEnd after the name keeps a half-written line waiting.
            const std::size_t at = out.find("Saved ");
            std::size_t end = 0;
            if (at == std::string::npos || !IsPictureName(out, at + 6, &end) ||
                out.compare(end, lineEnd.size(), lineEnd) != 0) {
                return false;
            }
            name = out.substr(at + 6, end - at - 6);
            return true;
        },
        timeoutSeconds);
    return name;
}

std::string SavedNameStamp(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}
