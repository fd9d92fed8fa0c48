#include "app/LiveModel.h"

#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "lab/Lab.h"
#include "platform/FileWatch.h"
#include "scene/Scene.h"

namespace {

std::unique_ptr<FileWatch> watch;
std::string watched;  // the path the watch is on, empty for none

}  // namespace

bool ServiceLiveModel() {
    const std::string& path = theScene.shapes.model.path;
    if (path != watched) {
        // The file was just loaded: only a change after this is a save.
        watch = path.empty() ? nullptr : std::make_unique<FileWatch>(path);
        watched = path;
        return false;
    }
    if (watch == nullptr || !watch->ChangeDue(SteadySeconds())) {
        return false;
    }
    theLab.beyondDemo = true;
    if (LoadSceneModel(path, &theScene.shapes.model)) {
        theLab.version++;
    }
    return true;
}

void StopLiveModel() {
    watch.reset();
    watched.clear();
}
