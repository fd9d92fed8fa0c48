// The scene: a light circling the origin, drawn as a small glowing sphere,
// and six lit spheres standing in a ring around it, seen from the positive
// z axis. SetupScene builds it once; RenderScene draws one frame.
#pragma once

#include "SceneState.h"

// Run once by main with the context current, after the fixed OpenGL state.
void SetupScene();
// Draws one frame; the main loop calls it before every buffer swap.
void RenderScene();

// The light's angle one frame later: 0.02 rad on, reduced once by 2 pi when
// it passes 2 pi.
double AdvanceLightAngle(double angle);

// Places the light for an angle: its point on the orbit of radius 5 in
// (*lx, *ly), and light->Position in eye space, a point for a positional
// light or the unit direction of travel, towards the origin, for a
// directional one.
void PlaceLight(double angle, const MatrixR4& view, phLight* light, double* lx, double* ly);
