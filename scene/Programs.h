// The scene's two shading programs from start to end: built at the setup
// (both, or on the page the one drawn first), switched by the key command P
// and the settings, rebuilt from the shader file on a reload, given the
// projection, and deleted at the teardown with the rest of the scene's
// objects.
#pragma once

#include "math/LinearR4.h"

// How the start builds the programs, and what it leaves waiting. The
// desktop builds both. The page, for a sooner first frame, sets
// startWithSelectedProgram before its start: SetupScene then builds only the
// program useGouraud selects and leaves the other waiting for
// BuildWaitingProgram, which the page runs after its first frame, or for the
// first switch to it (UseSelectedProgram).
struct ProgramStart {
    bool startWithSelectedProgram = false;
    bool otherProgramWaits = false;
    bool waitingIsGouraud = false;
};

extern ProgramStart theProgramStart;

// Run once by main with the context current, after the fixed OpenGL state.
// It builds both programs, or with startWithSelectedProgram only the one
// useGouraud selects.
void SetupScene();
// Builds the program SetupScene left waiting, from the shader file as
// SetupScene read it, registers it with the lighting module and sends it
// the projection; nothing when none waits.
void BuildWaitingProgram();
// Its mirror, run while the context is still current: deletes the two
// programs, their shaders, the lighting module's uniform buffer and the
// sphere's buffers and vertex array, and empties the block table. Nothing
// if the scene is not set up.
void TeardownScene();
// After the context has ended without a teardown, with every object in it:
// the scene forgets their names and makes no call.
void ForgetSceneObjects();
// Stores both programs' projection and sends it to them.
void SetProjection(const MatrixR4& projection);
// Frames the scene in a picture of width x height through its camera: the
// projection for that size, stored and sent, and the size kept.
void FrameView(int width, int height);
// The camera has changed: its view matrix made again, and the projection
// for the size last framed sent (only once the scene is built).
void FollowCamera();
// Sends the stored projection to both programs: each valid one is made
// current in turn and its "projectionMatrix" set.
void SendProjection();
// Reads the shader file again and builds both programs from it, as one
// transaction: the scene switches to them only when both link and the
// lighting module can serve them (a layout that moved is learned again,
// with a new uniform buffer). The old programs and shaders are then
// deleted, the current program follows useGouraud, its model-view location
// is looked up, the global settings are uploaded and the projection is sent
// to the new programs. On failure everything made for the attempt is deleted
// and the scene draws on as before; the messages are on standard error.
// True when it switched.
bool ReloadShaders();
// The current program follows useGouraud, built first if it still waits,
// and the model-view location is looked up in it.
void UseSelectedProgram();
