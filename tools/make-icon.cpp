// The Windows program's icon, made from the program's own picture at build
// time: the middle square of a PNG of the scene (docs/phong.png), scaled
// down to 256, 48, 32 and 16 pixels, as one .ico file of 32-bit images whose
// black background is see-through. The Windows build compiles and runs it on
// the build machine (app/CMakeLists.txt).
//
//   make-icon PICTURE.png ICON.ico
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

bool Read(const char* path, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "make-icon: %s: %s\n", path, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    picture->width = static_cast<int>(image.width);
    picture->height = static_cast<int>(image.height);
    picture->rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "make-icon: %s: %s\n", path, image.message);
        return false;
    }
    return true;
}

// The middle square scaled to side x side, each pixel the mean of the
// picture's pixels whose centres fall in it, as bottom-up BGRA rows.
std::vector<std::uint8_t> Square(const Picture& p, int side) {
    const int square = std::min(p.width, p.height);
    const int left = (p.width - square) / 2, top = (p.height - square) / 2;
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; y++) {
        const int y0 = top + y * square / side, y1 = top + (y + 1) * square / side;
        for (int x = 0; x < side; x++) {
            const int x0 = left + x * square / side, x1 = left + (x + 1) * square / side;
            long sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; sy++) {
                for (int sx = x0; sx < x1; sx++) {
                    const std::uint8_t* s = &p.rgb[3 * (static_cast<std::size_t>(sy) * p.width + sx)];
                    for (int c = 0; c < 3; c++) {
                        sum[c] += s[c];
                    }
                }
            }
            const long n = std::max(1L, static_cast<long>(y1 - y0) * (x1 - x0));
            std::uint8_t* d = &bgra[4 * (static_cast<std::size_t>(side - 1 - y) * side + x)];
            const long r = sum[0] / n, g = sum[1] / n, b = sum[2] / n;
            d[0] = static_cast<std::uint8_t>(b);
            d[1] = static_cast<std::uint8_t>(g);
            d[2] = static_cast<std::uint8_t>(r);
            d[3] = static_cast<std::uint8_t>(std::min(255L, 4 * std::max({r, g, b})));
        }
    }
    return bgra;
}

void Put16(std::vector<std::uint8_t>* out, unsigned v) {
    out->push_back(static_cast<std::uint8_t>(v & 0xff));
    out->push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<std::uint8_t>* out, unsigned long v) {
    Put16(out, static_cast<unsigned>(v & 0xffff));
    Put16(out, static_cast<unsigned>((v >> 16) & 0xffff));
}

// One image of the icon: a BITMAPINFOHEADER (twice the height, for the
// mask), the colours, and an AND mask of zeros, since the alpha decides.
std::vector<std::uint8_t> IconImage(const Picture& p, int side) {
    const std::vector<std::uint8_t> bgra = Square(p, side);
    const std::size_t maskRow = static_cast<std::size_t>((side + 31) / 32) * 4;
    std::vector<std::uint8_t> out;
    Put32(&out, 40);
    Put32(&out, static_cast<unsigned long>(side));
    Put32(&out, static_cast<unsigned long>(2 * side));
    Put16(&out, 1);   // planes
    Put16(&out, 32);  // bits a pixel
    Put32(&out, 0);   // no compression
    Put32(&out, static_cast<unsigned long>(bgra.size() + maskRow * side));
    for (int i = 0; i < 4; i++) {
        Put32(&out, 0);
    }
    out.insert(out.end(), bgra.begin(), bgra.end());
    out.resize(out.size() + maskRow * side, 0);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-icon PICTURE.png ICON.ico\n");
        return 2;
    }
    Picture picture;
    if (!Read(argv[1], &picture)) {
        return 1;
    }
    const int sides[] = {256, 48, 32, 16};
    std::vector<std::vector<std::uint8_t>> images;
    for (int side : sides) {
        images.push_back(IconImage(picture, side));
    }
    std::vector<std::uint8_t> ico;
    Put16(&ico, 0);
    Put16(&ico, 1);  // an icon
    Put16(&ico, static_cast<unsigned>(images.size()));
    unsigned long offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); i++) {
        const int side = sides[i];
        ico.push_back(static_cast<std::uint8_t>(side == 256 ? 0 : side));  // 0 means 256
        ico.push_back(static_cast<std::uint8_t>(side == 256 ? 0 : side));
        ico.push_back(0);  // no palette
        ico.push_back(0);
        Put16(&ico, 1);
        Put16(&ico, 32);
        Put32(&ico, static_cast<unsigned long>(images[i].size()));
        Put32(&ico, offset);
        offset += images[i].size();
    }
    for (const std::vector<std::uint8_t>& image : images) {
        ico.insert(ico.end(), image.begin(), image.end());
    }
    FILE* file = std::fopen(argv[2], "wb");
    bool written = file != nullptr && std::fwrite(ico.data(), 1, ico.size(), file) == ico.size();
    written = file != nullptr && std::fclose(file) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "make-icon: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
