// The scene state: program-wide, one copy, alive until the process ends.
// The key commands change it, the frame rendering reads it.
#pragma once

struct SceneState {
    bool runAnimation = true;
    bool useGouraud = true;
    bool wireframeMode = false;
    int meshRes = 16;
    double lightAngle = 0.0;

    unsigned int programGouraud = 0;
    unsigned int programPhong = 0;
    unsigned int currentProgram = 0;
    int modelviewLoc = 0;
};

extern SceneState theScene;
