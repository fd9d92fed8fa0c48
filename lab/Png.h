// Reading and writing 8-bit RGB PNG files through libpng.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, three bytes a pixel
};

// Both print what went wrong on standard error and return false on failure.
bool WritePng(const std::string& path, const RgbImage& image);
bool ReadPng(const std::string& path, RgbImage* image);

// Writes the image to an open file, printing nothing; false when libpng or
// the file failed (errno then says why).
bool WritePng(std::FILE* file, const RgbImage& image);
