// The scene state: program-wide, one copy, alive until the process ends.
// The scene setup gives it its starting values, the frame rendering reads
// it, and the key commands and the viewport code change it between frames.
#pragma once

#include <string>

#include "DurEdodu.h"
#include "GlGeomSphere.h"
#include "LinearR4.h"

// One of the six spheres of the ring: its material and its centre.
struct RingSphere {
    phMaterial material;
    double x = 0.0, y = 0.0;
};

struct SceneState {
    bool runAnimation = true;
    bool useGouraud = true;
    bool wireframeMode = false;
    int meshRes = 16;         // the step of the M key: 8, 16 or 32
    double lightAngle = 0.0;  // radians, 0 to 2 pi
    double lightStep = 0.02;  // radians per frame while the animation runs

    GlGeomSphere theSphere{16, 16};  // every sphere of the scene is drawn with it
    phGlobal sceneGlobal;            // NumLights says how many lights shine
    phLight sceneLight;              // the first light
    phLight extraLights[phMaxLights - 1];
    phMaterial lightSphereMaterial;  // the first light's sphere; the others glow in their colour
    RingSphere ring[6];
    MatrixR4 viewMatrix;

    // Light i, 0 to phMaxLights - 1; light 0 is sceneLight.
    phLight& Light(int i) { return i == 0 ? sceneLight : extraLights[i - 1]; }
    const phLight& Light(int i) const { return i == 0 ? sceneLight : extraLights[i - 1]; }

    std::string shaderFile = "DurEdodu.glsl";  // as given; read from the working directory

    unsigned int programGouraud = 0;
    unsigned int programPhong = 0;
    unsigned int currentProgram = 0;
    int modelviewLoc = 0;

    // The one array through which every matrix reaches glUniformMatrix4fv.
    float matEntries[16] = {};
};

extern SceneState theScene;
