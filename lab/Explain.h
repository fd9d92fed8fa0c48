// The probe explained: the lighting equation at the probed pixel, with its
// numbers, as a block of lines printed on standard output and shown by the
// panel. Nothing happens while the probe is off: no call reaches OpenGL and
// nothing is printed.
//
// The block's first line names what is under the pixel:
//   Probe at X,Y: sphere K (COLOUR)       K = 1 to 6 for the ring in drawing order
//   Probe at X,Y: sphere 0 (light N)      a light's own sphere
//   Probe at X,Y: no sphere there.
// and each further line is one vector or term, "NAME = (a, b, c)" or
// "NAME = a": P, N and V, emissive and global.ambient, then for each light
// in use lightN.L, lightN.R (or lightN.H with the halfway vector),
// lightN.NdotL, lightN.RdotV (or lightN.NdotH), lightN.attenuation,
// lightN.spot and the light's ambient, diffuse and specular contributions;
// total (0 to 1, clamped), and pixel (0 to 255), the pixel as drawn.
#pragma once

#include <string>
#include <vector>

#include "lab/Lab.h"
#include "scene/Probe.h"

// Run after the scene is drawn and before anything is laid over it, with
// the framebuffer's size: when the probe (theLab.probe) is on and was placed anew, or the
// paused scene changed, or a print was asked for, the block is made again
// (with one read of one pixel), printed and flushed; then, every frame
// while the probe is on, its arrows are drawn over the scene.
void ExplainAfterFrame(int width, int height);

// The next ExplainAfterFrame prints the block even if nothing changed.
void PrintProbeAgain();

// The block as last made; empty while the probe is off.
const std::vector<std::string>& ProbeLines();

// The block for the probe at window pixel (x, y), the point found there and
// the pixel drawn there (r, g, b), for the scene as it stands.
std::vector<std::string> ProbeBlock(int x, int y, const ProbePoint& probe, const unsigned char pixel[3]);
