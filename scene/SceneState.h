// The scene state: program-wide, one copy, alive until the process ends.
// The scene setup gives it its starting values, the frame rendering reads
// it, and the key commands and the viewport code change it between frames.
#pragma once

#include <string>

#include "geometry/GlGeomSphere.h"
#include "lighting/DurEdodu.h"
#include "lighting/LightingSpace.h"
#include "math/LinearR4.h"
#include "scene/Camera.h"
#include "scene/SceneShapes.h"

// The start values that more than one place needs. Every other start value
// is written once: the flags below as SceneState's own initial values, the
// lighting records, the ring and the view in SetStartValues.
constexpr int kStartMeshRes = 16;        // slices and stacks
constexpr double kStartLightStep = 0.02;  // radians per frame
constexpr const char* kShaderFileName = ORVANEL_SHADER_NAME;  // from the build

// One of the six spheres of the ring: its material and its centre.
struct RingSphere {
    phMaterial material;
    double x = 0.0, y = 0.0;
};

struct SceneState {
    bool runAnimation = true;
    bool useGouraud = true;
    bool wireframeMode = false;
    double lightAngle = 0.0;             // radians, 0 to 2 pi
    double lightStep = kStartLightStep;  // radians per frame while the animation runs

    GlGeomSphere theSphere{kStartMeshRes, kStartMeshRes};  // every sphere of the scene is drawn with it
    phGlobal sceneGlobal;            // NumLights says how many lights shine
    phLight sceneLight;              // the first light
    phLight extraLights[phMaxLights - 1];
    phMaterial lightSphereMaterial;  // the first light's sphere; the others glow in their colour
    RingSphere ring[6];
    SceneShapes shapes;  // a shape in the ring's place, the floor, flat shading
    Camera camera;
    MatrixR4 viewMatrix;  // the camera's view, made again whenever the camera changes
    // The records above hold colours as written; they go up in this space.
    LightingSpace space;
    bool clipping = false;  // pixels where a channel reached 1 are marked

    // Light i, 0 to phMaxLights - 1; light 0 is sceneLight.
    phLight& Light(int i) { return i == 0 ? sceneLight : extraLights[i - 1]; }
    const phLight& Light(int i) const { return i == 0 ? sceneLight : extraLights[i - 1]; }

    std::string shaderFile = kShaderFileName;  // as given; read from the working directory

    unsigned int programGouraud = 0;
    unsigned int programPhong = 0;
    unsigned int currentProgram = 0;
    int modelviewLoc = 0;
    // Both programs' projection, rebuilt for every framebuffer size and sent
    // again to the programs of a reload.
    MatrixR4 projection;
    // The picture's size the projection was made for, so that a change of
    // the camera makes it again for the same picture.
    int viewWidth = 0, viewHeight = 0;
    // Between SetupScene and TeardownScene: the scene's objects exist in
    // OpenGL, and a change of the state is carried there.
    bool built = false;

    // The one array through which every matrix reaches glUniformMatrix4fv.
    float matEntries[16] = {};
};

extern SceneState theScene;
