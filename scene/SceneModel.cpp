// The desktop builds' model: assimp through the model loader.
#include "scene/SceneModel.h"

#include <cstdio>
#include <utility>

#include "messages/Messages.h"
#include "model/ModelFile.h"

const bool kSceneLoadsModels = true;

namespace {

// Six digits: enough to place the model again by hand, short enough to read.
std::string Number(double x) {
    // Even the longest result of %.6g, such as -1.23457e-308 at 13 characters, fits the buffer
    // with its terminating zero.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", x);
    return text;
}

std::string Point(const VectorR3& p) { return "(" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")"; }

}  // namespace

bool LoadSceneModel(const std::string& path, SceneModel* model) {
    ModelLoadOptions options;
    options.radius = kModelRadius;
    options.madeNormals = model->normalsByFace ? MadeNormals::kByFace : MadeNormals::kSmooth;
    LoadedModel loaded;
    if (!LoadModelFile(path, options, &loaded)) {
        return false;
    }
    // Everything is gathered in next and moved into *model last, so a refusal above leaves the old
    // model whole. SetSceneModelNormals passes the model's own path here, so path must not be read
    // after that move.
    SceneModel next;
    next.path = path;
    next.mesh.vertices = std::move(loaded.mesh.vertices);
    next.mesh.indices = std::move(loaded.mesh.indices);
    next.centre = loaded.centre;
    next.scale = loaded.scale;
    // Counting on from the old version makes SingleShapeBuild differ from the build of the
    // uploaded mesh, so the next draw uploads this one, even when the same file was loaded again.
    next.version = model->version + 1;
    next.normalsByFace = model->normalsByFace;
    ReportNote("Orvanel: model " + path + ": " + std::to_string(next.mesh.TriangleCount()) + " triangles" +
               (loaded.normalsMade ? " (normals made)" : "") + ", centred on " + Point(next.centre) +
               " and scaled by " + Number(next.scale) + " to fit a sphere of radius " +
               Number(kModelRadius) + ".\n");
    *model = std::move(next);
    return true;
}
