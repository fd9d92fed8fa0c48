// The builds without an importer yet (Windows, the page): every file is
// refused, as the loader would name it.
#include "scene/SceneModel.h"

#include "messages/Messages.h"

const bool kSceneLoadsModels = false;

bool LoadSceneModel(const std::string& path, SceneModel* /*model*/) {
    ReportMessage("LoadModelFile: Model file " + path + " not read: this build loads no model files.\n");
    return false;
}
