#include "Screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "GlApi.h"
#include "Lab.h"

namespace {

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

void Report(const std::string& name, int error) {
    std::fprintf(stderr, "Orvanel: cannot write %s: %s.\n", name.c_str(), std::strerror(error));
}

}  // namespace

RgbImage ReadBackBuffer(int width, int height) {
    RgbImage image;
    image.width = width;
    image.height = height;
    std::vector<std::uint8_t> rows(static_cast<size_t>(3 * width * height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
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
    int fd = -1;
    for (int n = 1; fd < 0 && n <= 1000; n++) {
        name = stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            Report(name, errno);
            return "";
        }
    }
    if (fd < 0) {
        Report(name, EEXIST);
        return "";
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        Report(name, errno);
        close(fd);
        unlink(name.c_str());
        return "";
    }
    errno = 0;
    const bool written = WritePng(file, image);
    const int writeError = errno;
    if (std::fclose(file) != 0 || !written) {
        Report(name, writeError != 0 ? writeError : errno != 0 ? errno : EIO);
        unlink(name.c_str());
        return "";
    }
    std::printf("Saved %s\n", name.c_str());
    std::fflush(stdout);
    return name;
}

void TakeRequestedScreenshot() {
    if (!theLab.screenshotRequested) {
        return;
    }
    theLab.screenshotRequested = false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    SaveScreenshot(ReadBackBuffer(viewport[2], viewport[3]));
}
