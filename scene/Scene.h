// The scene: a light circling the origin, drawn as a small glowing sphere,
// and six lit spheres standing in a ring around it, seen from the positive
// z axis. SetupScene builds it once; RenderScene draws one frame. This
// header holds what the scene's parts share (the view and the spheres'
// sizes) and gathers their headers: the start values, the programs, the
// lights and the frame.
#pragma once

#include "scene/Compare.h"
#include "scene/Lights.h"
#include "scene/Programs.h"
#include "scene/Render.h"
#include "scene/SceneState.h"
#include "scene/StartValues.h"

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
