#include "LiveShaders.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "Shell.h"
#include "FileWatch.h"
#include "Lab.h"
#include "Scene.h"

namespace {

// At most this many lines of a failed reload's messages stand in the panel.
const int kStatusLines = 6;

std::unique_ptr<FileWatch> watch;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string LoadedStatus() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "Shaders loaded %H:%M:%S", &local);
    return text;
}

// What a reload writes on standard error, caught on its way so that the
// panel can show its first lines, and passed on unchanged when it ends.
// Standard error is unbuffered, so every byte is in the file by then; a
// file rather than a pipe, so that a long compiler log never blocks.
class StderrTap {
public:
    StderrTap() {
        file_ = std::tmpfile();
        saved_ = file_ != nullptr ? dup(STDERR_FILENO) : -1;
        if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
            Close();
        }
    }
    ~StderrTap() { Close(); }

    // Ends the tap: the text goes on to standard error and is returned.
    std::string Finish() {
        std::string text;
        if (saved_ < 0) {
            return text;
        }
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        std::rewind(file_);
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) {
            text.append(chunk, n);
        }
        std::fwrite(text.data(), 1, text.size(), stderr);
        Close();
        return text;
    }

private:
    void Close() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

std::string FirstLines(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines && end < text.size(); i++) {
        const std::size_t feed = text.find('\n', end);
        end = feed == std::string::npos ? text.size() : feed + 1;
    }
    while (end > 0 && text[end - 1] == '\n') {
        end--;
    }
    return text.substr(0, end);
}

}  // namespace

void StartLiveShaders(const std::string& shaderFile) {
    watch = std::make_unique<FileWatch>(shaderFile);
    const bool built = theScene.programGouraud != 0 && theScene.programPhong != 0;
    theLab.shaderStatus = built ? LoadedStatus() : "The shaders did not build at start-up (see standard error); save the file or press F5.";
    theLab.shaderStatusIsError = !built;
}

bool ReloadShaderFile() {
    StderrTap tap;
    const bool switched = ReloadShadersOrKeep();
    const std::string messages = tap.Finish();
    if (switched) {
        std::printf("Shaders reloaded from %s.\n", theScene.shaderFile.c_str());
        std::fflush(stdout);
        theLab.shaderStatus = LoadedStatus();
        theLab.shaderStatusIsError = false;
    } else {
        theLab.shaderStatus = FirstLines(messages, kStatusLines);
        theLab.shaderStatusIsError = true;
    }
    return switched;
}

bool ServiceLiveShaders() {
    const bool changed = watch != nullptr && watch->ChangeDue(SteadySeconds());
    if (!changed && !theLab.reloadRequested) {
        return false;
    }
    theLab.reloadRequested = false;
    ReloadShaderFile();
    return true;
}
