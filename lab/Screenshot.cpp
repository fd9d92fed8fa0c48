#include "lab/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "gl/GlApi.h"
#include "lab/Lab.h"
#include "messages/Messages.h"
#include "platform/Files.h"
#include "platform/LocalClock.h"

namespace {

std::string TimeStamp() {
    const std::tm local = LocalTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void Report(const std::string& name, int error) {
    ReportMessage("Orvanel: cannot write " + name + ": " + std::strerror(error) + ".\n");
}

}  // namespace

RgbImage ReadBackBuffer(int x, int y, int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> rows(static_cast<size_t>(3 * width * height));
    glReadBuffer(GL_BACK);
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
    const std::string stamp = "orvanel-" + TimeStamp();
    // The name is claimed by creating the file, so that no existing file is
    // ever overwritten, even one made between a look and the write.
    std::string name;
    std::FILE* file = nullptr;
    int error = EEXIST;
    for (int n = 1; file == nullptr && error == EEXIST && n <= 1000; n++) {
        name = stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        file = CreateNewFile(name, &error);
    }
    if (file == nullptr) {
        Report(name, error);
        return "";
    }
    errno = 0;
    const bool written = WritePng(file, image);
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        Report(name, writeError != 0 ? writeError : errno != 0 ? errno : EIO);
        RemoveFile(name);
        return "";
    }
    ReportNote("Saved " + name + "\n");
    return name;
}

void TakeRequestedScreenshot() {
    if (!theLab.screenshotRequested) {
        return;
    }
    theLab.screenshotRequested = false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    SaveScreenshot(ReadBackBuffer(viewport[0], viewport[1], viewport[2], viewport[3]));
}
