// The probe explained: the lighting equation at the probed pixel, with its
// numbers, as a block of lines printed on standard output and shown by the
// panel. Nothing happens while the probe is off: no call reaches OpenGL and
// nothing is printed.
//
// The block's first line names what is under the pixel:
//   Probe at X,Y: sphere K (COLOUR)       K = 1 to 6 for the ring in drawing order
//   Probe at X,Y: sphere 0 (light N)      a light's own sphere
//   Probe at X,Y: the cube                the single shape (plane, cube, ...)
//   Probe at X,Y: the floor
//   Probe at X,Y: no sphere there.        the background, where the ring alone is drawn
//   Probe at X,Y: no surface there.       the background beside a shape or the floor
//   Probe at X,Y: outside the window (W x H).
// and each further line is one vector or term, "NAME = (a, b, c)" or
// "NAME = a", enough to work the equation again by hand: in a comparison
// first side, the side the pixel is on ("left side: gouraud"); space, the
// frame the vectors are in; P and N, the point and the normal the shader
// gets there, interpolated over the mesh's triangle under the pixel (under
// flat shading the face's normal), and for a sphere N.sphere, the exact
// sphere's normal, beside it; V; the material's colours and exponent;
// emissive, global.ambientColor and global.ambient; then for each light in
// use its position (or direction) and colours, lightN.L, lightN.R (or
// lightN.H with the halfway vector), lightN.NdotL and lightN.RdotV (or
// lightN.NdotH), each raw and .clamped, lightN.attenuation, lightN.spot and
// the light's ambient, diffuse and specular contributions; world, where the
// eye stands in the world, and the point, N, V and each light's place, L
// and R (or H) there again (P.world, ..., lightN.L.world); total (0 to 1,
// clamped), and pixel (0 to 255), the pixel as drawn. A note follows where
// the pixel is not the total: off the mesh, or under Gouraud or flat
// shading by more than 2 units of 255.
#pragma once

#include <string>
#include <vector>

#include "lab/Lab.h"
#include "scene/Compare.h"
#include "scene/Probe.h"

// Run after the scene is drawn and before anything is laid over it, with
// the framebuffer's size: when the probe (theLab.probe) is on and was placed anew, or the
// paused scene changed, or a print was asked for, the block is made again
// (with one read of one pixel), printed and flushed; then, every frame
// while the probe is on, its arrows are drawn over the scene.
void ExplainAfterFrame(int width, int height);

// Places the probe, through its setting, on the point of the scene that
// window pixel (x, y) shows, the scene framed right of a sidebar of that
// many pixels in a width x height framebuffer: a click's place, kept on
// its point however the scene is framed later.
void PlaceProbeOnScene(int x, int y, int side, int width, int height);

// The next ExplainAfterFrame prints the block even if nothing changed.
void PrintProbeAgain();

// The block as last made; empty while the probe is off.
const std::vector<std::string>& ProbeLines();

// The point under the probe and the equation there, in the state drawn
// where it stands, as the last frame found them: what the plots of the
// probe draw their curves for. Not hit while the probe is off.
struct ProbeFound {
    ProbePoint point;
    LightingAtPoint equation;
};
const ProbeFound& FoundByProbe();

// The state drawn where the probe stands: in a comparison, one side's,
// named as "right side: halfway"; otherwise the scene's, with no name.
struct ProbeSide {
    SceneView view;
    std::string name;
};

// The block for the probe at window pixel (x, y), the point found there and
// the pixel drawn there (r, g, b), for the scene as it stands, drawn in the
// side's state.
std::vector<std::string> ProbeBlock(int x, int y, const ProbePoint& probe, const unsigned char pixel[3],
                                    const ProbeSide& side);
