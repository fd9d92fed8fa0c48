/*
 * Moves pixels between an RgbImage and a PNG file, one row at a time through libpng. Writing by
 * path opens the file, leaves the encoding to the overload that takes a stream, and reports
 * failure; reading decodes straight into the caller's image. In both directions a libpng error
 * jumps back to the setjmp branch, which frees the structs and returns false.
 */
#include "lab/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "messages/Messages.h"
#include "platform/Files.h"

namespace {

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed open never reaches fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image) {
    File file(OpenFile(path, "wb"));
    if (!file) {
        ReportMessage("WritePng: cannot create " + path + ".\n");
        return false;
    }
    // The closer drops fclose's result, so this flush is what reveals an error in bytes still
    // buffered.
    if (!WritePng(file.get(), image) || std::fflush(file.get()) != 0) {
        ReportMessage("WritePng: writing " + path + " failed.\n");
        return false;
    }
    return true;
}

bool WritePng(std::FILE* file, const RgbImage& image) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null png leaves info null, which ends the test before png_jmpbuf would dereference it.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; y++) {
        png_write_row(png, &image.rgb[static_cast<size_t>(3 * y * image.width)]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::ferror(file) == 0;
}

bool ReadPng(const std::string& path, RgbImage* image) {
    File file(OpenFile(path, "rb"));
    if (!file) {
        ReportMessage("ReadPng: cannot open " + path + ".\n");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        ReportMessage("ReadPng: " + path + " is not a PNG file libpng can read.\n");
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds becomes 8-bit RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    // Makes the conversions above count in the row layout, so it must precede the row reads: at
    // width 4 a row takes 12 bytes and row 2 starts at byte 24.
    png_read_update_info(png, info);
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    image->rgb.assign(static_cast<size_t>(3 * image->width * image->height), 0);
    for (int y = 0; y < image->height; y++) {
        png_read_row(png, &image->rgb[static_cast<size_t>(3 * y * image->width)], nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
