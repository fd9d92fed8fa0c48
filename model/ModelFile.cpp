#include "model/ModelFile.h"

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "messages/Messages.h"
#include "model/SceneMesh.h"
#include "platform/RegularFile.h"

namespace {

// The importers the model files are read with, by assimp's names for them;
// every other importer of the library is dropped, so that a file of another
// format is refused here as in a build whose assimp has only these four.
constexpr const char* kImporterNames[] = {
    "Wavefront Object Importer",
    "Stanford Polygon Library (PLY) Importer",
    "Stereolithography (STL) Importer",
    "glTF2 Importer",
};

bool Refuse(const std::string& path, const std::string& why) {
    ReportMessage("LoadModelFile: Model file " + path + " " + why + "\n");
    return false;
}

bool IsKept(const aiImporterDesc* desc) {
    if (desc == nullptr) {
        return false;
    }
    for (const char* name : kImporterNames) {
        if (std::strcmp(desc->mName, name) == 0) {
            return true;
        }
    }
    return false;
}

// Unregistering hands an importer back to the caller, who deletes it.
void KeepOnlyModelImporters(Assimp::Importer* importer) {
    for (std::size_t i = importer->GetImporterCount(); i-- > 0;) {
        if (!IsKept(importer->GetImporterInfo(i))) {
            Assimp::BaseImporter* dropped = importer->GetImporter(i);
            if (importer->UnregisterLoader(dropped) == aiReturn_SUCCESS) {
                delete dropped;
            }
        }
    }
}

// The first line of assimp's reason, which may run over several, without
// the full stop that the refusal's line adds.
std::string FirstLine(const char* text) {
    std::string_view line = text == nullptr ? std::string_view() : std::string_view(text);
    line = line.substr(0, line.find_first_of("\r\n"));
    while (!line.empty() && (line.back() == '.' || line.back() == ' ')) {
        line.remove_suffix(1);
    }
    return line.empty() ? std::string("no reason given") : std::string(line);
}

}  // namespace

bool LoadModelFile(const std::string& path, const ModelLoadOptions& options, LoadedModel* model) {
    const OpenedFile opened = OpenIfRegular(path);
    if (opened.file == nullptr && opened.notRegular == nullptr) {
        const int error = errno;
        return Refuse(path, std::string("could not be opened: ") + std::strerror(error) + ".");
    }
    if (opened.file == nullptr) {
        return Refuse(path, std::string("is ") + opened.notRegular + ", not a regular file; not read.");
    }
    std::fclose(opened.file);
    if (opened.size > ModelLoadOptions::kMaxFileBytes) {
        return Refuse(path, "is " + std::to_string(opened.size) + " bytes, over the limit of " +
                                std::to_string(ModelLoadOptions::kMaxFileBytes) + " bytes (64 MiB); not read.");
    }

    Assimp::Importer importer;
    KeepOnlyModelImporters(&importer);
    // Read as the file says, so that it is counted before anything is built
    // from it.
    const aiScene* scene = importer.ReadFile(path, 0);
    if (scene == nullptr || scene->mRootNode == nullptr) {
        return Refuse(path, "is not a model that can be read (OBJ, PLY, STL or glTF 2.0): " +
                                FirstLine(importer.GetErrorString()) + ".");
    }
    SceneCount count = CountScene(*scene);
    if (!count.inRange) {
        return Refuse(path, "names a vertex or mesh that it does not have; not loaded.");
    }
    if (count.triangles == 0) {
        return Refuse(path, "has no triangles; not loaded.");
    }
    if (count.triangles > options.maxTriangles) {
        return Refuse(path, "has " + std::to_string(count.triangles) + " triangles, over the limit of " +
                                std::to_string(options.maxTriangles) + "; not loaded.");
    }

    // Each step only where the file needs it: most files come in
    // triangles, and many with their normals.
    const bool makeNormals = !count.everyMeshHasNormals;
    const bool byFace = makeNormals && options.madeNormals == MadeNormals::kByFace;
    if (count.polygons) {
        scene = importer.ApplyPostProcessing(aiProcess_Triangulate);
    }
    if (scene != nullptr && makeNormals && !byFace) {
        // Made for every mesh alike, any the file had dropped: a model lit
        // half by its own normals and half by made ones would show a seam.
        for (unsigned int m = 0; m < scene->mNumMeshes; ++m) {
            UnshareTriangleCorners(scene->mMeshes[m]);
        }
        importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, ModelLoadOptions::kCreaseDegrees);
        scene = importer.ApplyPostProcessing(aiProcess_GenSmoothNormals);
    }
    if (scene == nullptr) {
        return Refuse(path, "could not be made into triangles: " + FirstLine(importer.GetErrorString()) + ".");
    }

    LoadedModel loaded;
    loaded.normalsMade = makeNormals;
    if (!WritePlacedMeshes(*scene, count, byFace, options.radius, &loaded)) {
        return Refuse(path, "has a coordinate that is not a finite number; not loaded.");
    }
    *model = std::move(loaded);
    return true;
}
