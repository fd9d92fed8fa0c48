// The programs' life cycle: the scene's setup and teardown, the two
// shading programs built, rebuilt from the shader file as one transaction,
// switched and given the projection.
#include "scene/Programs.h"

#include "gl/GlApi.h"

#include "gl/GlErrors.h"
#include "lighting/ProgramBlocks.h"
#include "messages/Messages.h"
#include "scene/ProbeOverlay.h"
#include "scene/Scene.h"
#include "scene/SceneTarget.h"
#include "shaders/GlShaderMgr.h"
#include "shaders/ProgramErrorLines.h"

ProgramStart theProgramStart;

namespace {

// Compiles and links one shading program from its two block lists; 0 when
// anything failed.
unsigned int LinkProgram(const phProgramBlocks& blocks) {
    const unsigned int shaders[2] = {
        GlShaderMgr::CompileShader(blocks.vertex.count, blocks.vertex.names),
        GlShaderMgr::CompileShader(blocks.fragment.count, blocks.fragment.names)};
    return GlShaderMgr::LinkShaderProgram(2, shaders);
}

// The same, and registered with the lighting module.
unsigned int BuildProgram(const phProgramBlocks& blocks) {
    const unsigned int program = LinkProgram(blocks);
    phRegisterShaderProgram(program);
    return program;
}

const char* ProgramName(bool gouraud) { return gouraud ? "Gouraud" : "Phong"; }

// The same for the Gouraud or the Phong program, into its place in the scene.
void BuildInPlace(bool gouraud, ProgramErrorLines* errorLines) {
    SceneState& s = theScene;
    errorLines->Building(ProgramName(gouraud));
    (gouraud ? s.programGouraud : s.programPhong) = BuildProgram(gouraud ? phGouraudBlocks : phPhongBlocks);
}

void DeletePrograms(unsigned int gouraud, unsigned int phong) {
    for (unsigned int program : {gouraud, phong}) {
        if (program != 0) {
            glDeleteProgram(program);
        }
    }
}

// The layout both new programs share, when the lighting module can serve
// them: both have its blocks, pass its layout test and agree.
bool ReadSharedLayout(unsigned int gouraud, unsigned int phong, phModuleState* layout) {
    phModuleState phongLayout;
    if (!phReadLayout(gouraud, layout) || !phReadLayout(phong, &phongLayout)) {
        return false;
    }
    if (!phSameLayout(*layout, phongLayout)) {
        ReportMessage("ReloadShaders: The two programs lay out their uniform blocks differently.\n");
        return false;
    }
    return true;
}

void DeleteProgramsAndShaders() {
    SceneState& s = theScene;
    theProgramStart.otherProgramWaits = false;
    DeletePrograms(s.programGouraud, s.programPhong);
    GlShaderMgr::DeleteAllShaders();
    s.programGouraud = 0;
    s.programPhong = 0;
    s.currentProgram = 0;
    s.modelviewLoc = 0;
}


}  // namespace

void SetupScene() {
    SceneState& s = theScene;
    s.theSphere.InitializeAttribLocations(0, 1, -1);
    SetStartValues(s);
    CheckGlErrors();

    GlShaderMgr::LoadShaderSource(s.shaderFile.c_str());
    {
        ProgramErrorLines errorLines;
        if (theProgramStart.startWithSelectedProgram) {
            theProgramStart.waitingIsGouraud = !s.useGouraud;
            theProgramStart.otherProgramWaits = true;
            BuildInPlace(s.useGouraud, &errorLines);
        } else {
            BuildInPlace(true, &errorLines);
            BuildInPlace(false, &errorLines);
        }
    }

    UploadGlobal(s, s.sceneGlobal);
    UseSelectedProgram();
    CheckGlErrors();
    s.built = true;
}

void TeardownScene() {
    SceneState& s = theScene;
    if (!s.built) {
        return;
    }
    s.built = false;
    glUseProgram(0);
    DeleteProgramsAndShaders();
    GlShaderMgr::ClearBlockTable();  // as before the setup: the next one reads the file afresh
    phReleaseBuffer();
    s.theSphere.DeleteGlObjects();
    s.shapes.DeleteGlObjects();
    DestroyProbeOverlay();
    DestroySceneTarget();
    CheckGlErrors();
}

void BuildWaitingProgram() {
    ProgramStart& start = theProgramStart;
    if (!start.otherProgramWaits) {
        return;
    }
    start.otherProgramWaits = false;
    {
        ProgramErrorLines errorLines;
        BuildInPlace(start.waitingIsGouraud, &errorLines);
    }
    SendProjection();
}

void ForgetSceneObjects() {
    SceneState& s = theScene;
    s.built = false;
    theProgramStart.otherProgramWaits = false;
    s.theSphere.ForgetGlObjects();
    s.shapes.ForgetGlObjects();
    ForgetProbeOverlay();
    ForgetSceneTarget();
}

void SetProjection(const MatrixR4& projection) {
    theScene.projection = projection;
    SendProjection();
}

void FrameView(int width, int height) {
    theScene.viewWidth = width;
    theScene.viewHeight = height;
    SetProjection(CameraProjection(theScene.camera, width, height));
}

void FollowCamera() {
    SceneState& s = theScene;
    s.viewMatrix = CameraView(s.camera);
    if (s.built) {
        FrameView(s.viewWidth, s.viewHeight);
    }
}

void SendProjection() {
    SceneState& s = theScene;
    s.projection.ToFloatArray(s.matEntries);
    for (unsigned int program : {s.programGouraud, s.programPhong}) {
        if (glIsProgram(program)) {
            glUseProgram(program);
            glUniformMatrix4fv(glGetUniformLocation(program, kProjectionUniform), 1, GL_FALSE, s.matEntries);
        }
    }
    CheckGlErrors();
}

void UseSelectedProgram() {
    SceneState& s = theScene;
    if (theProgramStart.otherProgramWaits && theProgramStart.waitingIsGouraud == s.useGouraud) {
        BuildWaitingProgram();
    }
    s.currentProgram = s.useGouraud ? s.programGouraud : s.programPhong;
    s.modelviewLoc = glGetUniformLocation(s.currentProgram, kModelviewUniform);
}

bool ReloadShaders() {
    SceneState& s = theScene;
    // Everything new is built beside what draws now.
    GlShaderMgr::BeginFreshTable();
    unsigned int gouraud = 0, phong = 0;
    phModuleState layout;
    bool built = GlShaderMgr::LoadShaderSource(s.shaderFile.c_str());
    if (built) {
        {
            ProgramErrorLines errorLines;
            errorLines.Building(ProgramName(true));
            gouraud = LinkProgram(phGouraudBlocks);
            errorLines.Building(ProgramName(false));
            phong = LinkProgram(phPhongBlocks);
        }
        built = gouraud != 0 && phong != 0 && ReadSharedLayout(gouraud, phong, &layout);
    }
    if (!built) {
        DeletePrograms(gouraud, phong);
        GlShaderMgr::DropFreshTable();
        return false;
    }

    // The switch: a layout that moved gets a buffer of its own, then the new
    // programs are registered and the old ones go with their shaders.
    if (!phState().phBufferReady || !phSameLayout(phState(), layout)) {
        phAdoptLayout(layout);
    }
    phRegisterShaderProgram(gouraud);
    phRegisterShaderProgram(phong);
    theProgramStart.otherProgramWaits = false;
    DeletePrograms(s.programGouraud, s.programPhong);
    GlShaderMgr::KeepFreshTable();
    s.programGouraud = gouraud;
    s.programPhong = phong;
    UseSelectedProgram();
    UploadGlobal(s, s.sceneGlobal);
    CheckGlErrors();
    SendProjection();
    return true;
}
