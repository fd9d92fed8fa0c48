#include "app/LiveShaders.h"

#include <ctime>
#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "app/Shell.h"
#include "lab/Lab.h"
#include "messages/Messages.h"
#include "platform/FileWatch.h"
#include "platform/LocalClock.h"
#include "scene/Scene.h"

namespace {

// At most this many lines of a failed reload's messages stand in the panel.
const int kStatusLines = 6;

std::unique_ptr<FileWatch> watch;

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
    const bool changed = watch != nullptr && watch->ChangeDue(SteadySeconds());
    if (!changed && !theLab.reloadRequested) {
        return false;
    }
    theLab.reloadRequested = false;
    ReloadShaderFile();
    return true;
}

void StopLiveShaders() {
    watch.reset();
    PrintFileLines(false);
}
