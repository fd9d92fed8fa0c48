/*
 * Reads pixels back from OpenGL, turns them top row first and saves them as a PNG under a new
 * name. A pending request is served from the current viewport's rectangle.
 */
#include "lab/Screenshot.h"

#include <cstring>

#include "gl/GlApi.h"
#include "lab/Lab.h"
#include "lab/NewFile.h"

RgbImage ReadBackBuffer(int x, int y, int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> rows(static_cast<size_t>(3 * width * height));
    glReadBuffer(GL_BACK);
    // Rows are packed without padding: at width 5 a row is 15 bytes, which the default alignment
    // of 4 would stretch to 16, past the buffer's end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    image.rgb.resize(rows.size());
    const size_t stride = static_cast<size_t>(3 * width);
    for (int y = 0; y < height; y++) {  // OpenGL's rows run from the bottom
        std::memcpy(&image.rgb[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    }
    return image;
}

std::string SaveScreenshot(const RgbImage& image) {
    return SaveNewFile("orvanel", ".png", [&](std::FILE* file) { return WritePng(file, image); });
}

void TakeRequestedScreenshot() {
    if (!theLab.screenshotRequested) {
        return;
    }
    // Cleared before saving, so a failed save is not tried again every frame.
    theLab.screenshotRequested = false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    SaveScreenshot(ReadBackBuffer(viewport[0], viewport[1], viewport[2], viewport[3]));
}
