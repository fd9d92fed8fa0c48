// Where the ring's spheres are in a picture, found by their colours: each
// sphere has its own hue (red, yellow, green, cyan, blue, magenta, in the
// ring's order), which its ambient and diffuse shading keep while the white
// highlights and the light's white sphere have none. A pixel belongs to
// sphere k when exactly the channels of k's colour are bright (above
// kShare of its brightest channel). Works on any picture with width,
// height and rows of three bytes a pixel (a PNG read back, a grab).
#pragma once

#include <cmath>
#include <cstdint>

struct HueSpot {
    int pixels = 0;
    double x = 0.0, y = 0.0;  // the pixels' mean centre, origin top left
};

// The channels (bits 4, 2, 1 for red, green, blue) of ring sphere k's colour.
inline int RingHue(int k) {
    static const int kHues[6] = {4, 6, 2, 3, 1, 5};
    return kHues[k];
}

// The channels of a pixel that are bright, or 0 for a pixel near black.
inline int PixelHue(const std::uint8_t* p) {
    const double kShare = 0.45;
    const int most = p[0] > p[1] ? (p[0] > p[2] ? p[0] : p[2]) : (p[1] > p[2] ? p[1] : p[2]);
    if (most < 16) {
        return 0;
    }
    return (p[0] > kShare * most ? 4 : 0) | (p[1] > kShare * most ? 2 : 0) | (p[2] > kShare * most ? 1 : 0);
}

// The spot of sphere k's colour in the picture.
template <typename Picture>
HueSpot FindRingSphere(const Picture& picture, int k) {
    HueSpot spot;
    double sx = 0.0, sy = 0.0;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            const std::uint8_t* p = &picture.rgb[3 * (static_cast<std::size_t>(y) * picture.width + x)];
            if (PixelHue(p) == RingHue(k)) {
                spot.pixels++;
                sx += x + 0.5;
                sy += y + 0.5;
            }
        }
    }
    if (spot.pixels > 0) {
        spot.x = sx / spot.pixels;
        spot.y = sy / spot.pixels;
    }
    return spot;
}
