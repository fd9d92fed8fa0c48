// The camera the scene is seen through: the fixed orthographic view from
// above that the plain demo has always had, or an orbit that turns about a
// point of the scene (its centre until panned), seen in perspective or
// orthographically. It is a small value the scene reads: the settings and
// the pointer's gestures change it through the same setters, and it knows
// nothing of either.
//
// The orbit's angles, in degrees: the yaw turns the eye about the world's
// up axis (+z, out of the ring's plane), the pitch raises it above the
// ring's plane. At yaw 0 the eye stands on the -y side looking towards +y,
// world x to the right; pitch 90 would look straight down, as the top view
// does, with world y up in the picture.
#pragma once

#include "math/LinearR4.h"

enum class CameraKind { kTop, kOrbit };

// The orbit's bounds. The pitch stops a degree short of each pole, where
// the eye would look along the up axis and a turn past it would stand the
// picture on its head. The distance keeps the eye outside the ring's
// spheres (which reach 3.5 from the centre) and the scene a few pixels
// wide at the far end; the field of view spans the picture's shorter side.
constexpr double kCameraPitchLimit = 89.0;
constexpr double kCameraMinDistance = 4.0;
constexpr double kCameraMaxDistance = 40.0;
constexpr double kCameraMinFov = 10.0;
constexpr double kCameraMaxFov = 100.0;
constexpr double kCameraTargetLimit = 10.0;  // each coordinate of the panned centre
// Where the orbit starts: far enough for the light's orbit to stay in a
// picture of 4 : 3 at the start's field of view. The orthographic orbit
// frames the top view's square from there.
constexpr double kCameraStartDistance = 12.0;

struct Camera {
    CameraKind kind = CameraKind::kTop;
    double yaw = 0.0;         // degrees, -180 to 180
    double pitch = 30.0;      // degrees, within the pitch limit
    double distance = kCameraStartDistance;  // from the eye to the target, in scene units
    double fov = 40.0;        // degrees, across the picture's shorter side
    bool ortho = false;       // the orbit seen orthographically
    bool lightHelpers = true;  // the lights' orbit, cones and directions drawn off the top view
    // The first light rides at the eye, shining where the camera looks (a
    // directional one along the view), whatever the camera does; its own
    // sphere, which would stand in the eye, is not drawn.
    bool headlight = false;
    VectorR3 target;          // the point turned about, world coordinates
};

// The view matrix: for the top view the translation by (0, 0, -6), bit for
// bit; for the orbit the eye turned about the target.
MatrixR4 CameraView(const Camera& camera);
// The projection for a picture of width x height pixels (0 counts as 1):
// for the top view ProjectionFor's, bit for bit. The orthographic orbit
// frames the top view's square at the start distance, scaled by the
// distance; the perspective one spans the field of view across the shorter
// side. Both hold the whole scene between near and far.
MatrixR4 CameraProjection(const Camera& camera, int width, int height);

// The camera held to the bounds above: the yaw wrapped into -180 to 180,
// the rest clamped, a NaN taken as the bound below.
Camera HeldCamera(Camera camera);
// Turned by yaw and pitch degrees, moved nearer or further by a factor on
// the distance, and its target moved in the picture's plane by right and up
// scene units; each result held.
Camera TurnedCamera(Camera camera, double yawDegrees, double pitchDegrees);
Camera DolliedCamera(Camera camera, double factor);
Camera PannedCamera(Camera camera, double right, double up);
// Scene units per pixel in the plane through the target that faces the eye,
// for a picture of width x height: how far a pan moves the target for each
// pixel the pointer moves, so that the point under it follows the pointer.
double CameraUnitsPerPixel(const Camera& camera, int width, int height);
