// Where the lights stand in a frame: the angle's advance along the orbit,
// and each light's record carried into eye space.
#pragma once

#include "scene/SceneState.h"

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
// A headlight (the camera's headlight) stands at the eye instead.
int PlaceLights(SceneState& s, double lx[phMaxLights], double ly[phMaxLights], const phLight* inUse[phMaxLights]);

// Uploads a global block (the scene's, or a comparison side's) as the
// scene's lighting space has it: its ambient colour decoded and exposed.
void UploadGlobal(const SceneState& s, const phGlobal& global);
// Uploads a material as the scene's lighting space has it.
void UploadMaterial(const SceneState& s, const phMaterial& material);
// The lights' records as they go up in the scene's lighting space, and
// pointers to them: what the shaders receive for the records in use.
void LightsInSpace(const SceneState& s, const phLight* const inUse[phMaxLights], int count,
                   phLight spaced[phMaxLights], const phLight* spacedInUse[phMaxLights]);
