// The scene state: program-wide, one copy, alive until the process ends.
// The scene setup gives it its starting values, the frame rendering reads
// it, and the key commands and the viewport code change it between frames.
#pragma once

#include "DurEdodu.h"
#include "GlGeomSphere.h"
#include "LinearR4.h"

struct SceneState {
    bool runAnimation = true;
    bool useGouraud = true;
    bool wireframeMode = false;
    int meshRes = 16;
    double lightAngle = 0.0;  // radians, 0 to 2 pi

    GlGeomSphere theSphere{16, 16};  // every sphere of the scene is drawn with it
    phGlobal sceneGlobal;
    phLight sceneLight;
    phMaterial lightSphereMaterial;
    MatrixR4 viewMatrix;

    unsigned int programGouraud = 0;
    unsigned int programPhong = 0;
    unsigned int currentProgram = 0;
    int modelviewLoc = 0;

    // The one array through which every matrix reaches glUniformMatrix4fv.
    float matEntries[16] = {};
};

extern SceneState theScene;
