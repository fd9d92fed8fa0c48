#include "app/LiveShaders.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "app/Shell.h"
#include "lab/Lab.h"
#include "messages/Messages.h"
#include "platform/FileWatch.h"
#include "platform/LocalClock.h"
#include "platform/RegularFile.h"
#include "scene/Scene.h"

namespace {

// At most this many lines of a failed reload's messages stand in the panel.
const int kStatusLines = 6;

std::unique_ptr<FileWatch> watch;
ReloadWait reloadWait;

// Whether a reload would find something at the path: a file that opens, or
// something else there that the reload names (a folder, a pipe). Opening
// never blocks.
bool ShaderFileOpens(const std::string& path) {
    const OpenedFile opened = OpenIfRegular(path);
    if (opened.file != nullptr) {
        std::fclose(opened.file);
        return true;
    }
    return opened.notRegular != nullptr;
}

std::string LoadedStatus() {
    const std::tm local = LocalTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "Shaders loaded %H:%M:%S", &local);
    return text;
}

}  // namespace

void StartLiveShaders(const std::string& shaderFile) {
    watch = std::make_unique<FileWatch>(shaderFile);
    // From now on a failed reload's errors are also printed at the file's lines.
    PrintFileLines(true);
}

void NoteShaderBuild(bool built, const MessageCollector& messages) {
    theLab.version++;
    theLab.shaderStatusIsError = !built;
    if (built) {
        theLab.shaderStatus = LoadedStatus();
        return;
    }
    std::string placed;
    for (const std::string& line : messages.FileLines()) {
        placed += (placed.empty() ? "" : "\n") + line;
    }
    theLab.shaderStatus = placed.empty() ? std::string(FirstLines(messages.Messages(), kStatusLines)) : placed;
}

bool ReloadShaderFile() {
    theLab.beyondDemo = true;
    MessageCollector messages;
    const bool switched = ReloadShadersOrKeep();
    if (switched) {
        ReportNote("Shaders reloaded from " + theScene.shaderFile + ".\n");
    }
    NoteShaderBuild(switched, messages);
    return switched;
}

bool ServiceLiveShaders() {
    const double now = SteadySeconds();
    const bool changed = watch != nullptr && watch->ChangeDue(now);
    if (changed || theLab.reloadRequested) {
        theLab.reloadRequested = false;
        reloadWait.Ask(now);
    }
    if (!reloadWait.LookDue(now)) {
        return false;
    }
    if (!reloadWait.Looked(now, ShaderFileOpens(theScene.shaderFile))) {
        if (reloadWait.SayNow(now)) {
            ReportMessage("Orvanel: " + theScene.shaderFile + " cannot be opened yet; the reload waits for it (" +
                          std::to_string(static_cast<int>(ReloadWait::kWaitSeconds)) + " s at most).\n");
        }
        return false;
    }
    ReloadShaderFile();
    return true;
}

void StopLiveShaders() {
    watch.reset();
    reloadWait = ReloadWait();
    PrintFileLines(false);
}
