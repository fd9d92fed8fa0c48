// The scene: a light circling the origin, drawn as a small glowing sphere,
// and six lit spheres standing in a ring around it, seen from the positive
// z axis. SetupScene builds it once; RenderScene draws one frame.
#pragma once

#include "scene/SceneState.h"

// The eye stands on the positive z axis at this distance from the origin,
// looking down the axis.
constexpr double kEyeDistance = 6.0;
// The orthographic view from it: a square of this half-size around the eye
// axis always fits, and the eye sees from kViewNear to kViewFar in front of
// it, world z from 5 (above the light's sphere) down to -7.
constexpr double kViewHalfSize = 5.5;
constexpr double kViewNear = 1.0;
constexpr double kViewFar = 13.0;

// The spheres as drawn: the ring's are the mesh's unit sphere, each light's
// the same scaled down.
constexpr double kRingSphereRadius = 1.0;
constexpr double kLightSphereRadius = 0.2;

// The uniforms through which both programs receive the scene's matrices.
constexpr const char* kProjectionUniform = "projectionMatrix";
constexpr const char* kModelviewUniform = "modelviewMatrix";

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
// Sends the stored projection to both programs: each valid one is made
// current in turn and its "projectionMatrix" set.
void SendProjection();
// The scene's start values, in any scene state: what SetupScene begins with.
// Only host fields change; nothing reaches OpenGL.
void SetStartValues(SceneState& s);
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
// Draws one frame; the main loop calls it before every buffer swap.
void RenderScene();

// The light's angle one frame later: 0.02 rad on, reduced once by 2 pi when
// it passes 2 pi.
double AdvanceLightAngle(double angle);
// The same for any step (the scene's lightStep).
double AdvanceLightAngle(double angle, double step);

// Places the light for an angle: its point on the orbit of radius 5 in
// (*lx, *ly), and light->Position in eye space, a point for a positional
// light or the unit direction of travel, towards the origin, for a
// directional one.
void PlaceLight(double angle, const MatrixR4& view, phLight* light, double* lx, double* ly);
// Places every light in use for the scene's angle, as a frame draws them:
// each one's point on the orbit in lx and ly, its record in eye space (a
// spot aimed at the centre), and its record in inUse. Returns how many.
int PlaceLights(SceneState& s, double lx[phMaxLights], double ly[phMaxLights], const phLight* inUse[phMaxLights]);
