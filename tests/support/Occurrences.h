// How often a text occurs in another, counting overlapping places: how the
// program tests count lines in what a run printed.
#pragma once

#include <cstddef>
#include <string>

inline std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        n++;
    }
    return n;
}
