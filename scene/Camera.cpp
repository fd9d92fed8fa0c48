// The camera's matrices and the moves the gestures make of it.
#include "scene/Camera.h"

#include <algorithm>
#include <cmath>

#include "math/ViewMatrices.h"
#include "scene/Framing.h"
#include "scene/Scene.h"

namespace {

const double kDegree = 0.017453292519943295;  // pi / 180

// How far from the origin the scene reaches: the lights' spheres on their
// orbit of 5 and the depth the top view's far plane already allows.
const double kSceneReach = 7.0;
// The perspective's near plane never comes closer to the eye than this.
const double kNearest = 0.1;

double Held(double x, double low, double high) { return std::isnan(x) ? low : std::max(low, std::min(high, x)); }

// Into -180 to 180, keeping 180 as 180; a NaN becomes 0.
double Wrapped(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0.0;
    }
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0) {
        wrapped -= 360.0;
    } else if (wrapped < -180.0) {
        wrapped += 360.0;
    }
    return wrapped;
}

double Length(const VectorR3& v) { return std::sqrt(Dot(v, v)); }

}  // namespace

MatrixR4 CameraView(const Camera& camera) {
    MatrixR4 view;
    if (camera.kind == CameraKind::kTop) {
        view.m[14] = -kEyeDistance;
        return view;
    }
    // The target to the origin, the yaw undone about the up axis, the up
    // axis tipped back by the pitch's distance from the pole, and the eye
    // stepped back along its axis.
    view.m[14] = -camera.distance;
    MatrixR4 toTarget;
    toTarget.MultTranslate(-camera.target.x, -camera.target.y, -camera.target.z);
    return Product(view, Product(TurnAboutX((camera.pitch - 90.0) * kDegree),
                                 Product(TurnAboutZ(-camera.yaw * kDegree), toTarget)));
}

MatrixR4 CameraProjection(const Camera& camera, int width, int height) {
    if (camera.kind == CameraKind::kTop) {
        return ProjectionFor(width, height);
    }
    double xmax = 0.0, ymax = 0.0;
    OrthoExtents(width, height, &xmax, &ymax);
    const double reach = kSceneReach + Length(camera.target);
    const double farDist = camera.distance + reach;
    MatrixR4 projection;
    if (camera.ortho) {
        const double scale = camera.distance / kCameraStartDistance;
        projection.SetOrtho(-xmax * scale, xmax * scale, -ymax * scale, ymax * scale, camera.distance - reach,
                            farDist);
        return projection;
    }
    const double nearDist = std::max(kNearest, camera.distance - reach);
    // The shorter side spans the field of view; the extents keep a unit as
    // long across as up.
    const double shorter = nearDist * std::tan(0.5 * camera.fov * kDegree) / kViewHalfSize;
    return SymmetricFrustum(xmax * shorter, ymax * shorter, nearDist, farDist);
}

Camera HeldCamera(Camera camera) {
    camera.yaw = Wrapped(camera.yaw);
    camera.pitch = Held(camera.pitch, -kCameraPitchLimit, kCameraPitchLimit);
    camera.distance = Held(camera.distance, kCameraMinDistance, kCameraMaxDistance);
    camera.fov = Held(camera.fov, kCameraMinFov, kCameraMaxFov);
    camera.target.x = Held(camera.target.x, -kCameraTargetLimit, kCameraTargetLimit);
    camera.target.y = Held(camera.target.y, -kCameraTargetLimit, kCameraTargetLimit);
    camera.target.z = Held(camera.target.z, -kCameraTargetLimit, kCameraTargetLimit);
    return camera;
}

Camera TurnedCamera(Camera camera, double yawDegrees, double pitchDegrees) {
    camera.yaw += yawDegrees;
    camera.pitch += pitchDegrees;
    return HeldCamera(camera);
}

Camera DolliedCamera(Camera camera, double factor) {
    camera.distance *= factor;
    return HeldCamera(camera);
}

Camera PannedCamera(Camera camera, double right, double up) {
    // The picture's right and up axes in the world: the view's first two
    // rows.
    const double yaw = camera.yaw * kDegree, pitch = camera.pitch * kDegree;
    const VectorR3 rightAxis(std::cos(yaw), std::sin(yaw), 0.0);
    const VectorR3 upAxis(-std::sin(yaw) * std::sin(pitch), std::cos(yaw) * std::sin(pitch), std::cos(pitch));
    camera.target = AddScaled(AddScaled(camera.target, right, rightAxis), up, upAxis);
    return HeldCamera(camera);
}

double CameraUnitsPerPixel(const Camera& camera, int width, int height) {
    const double shorter = static_cast<double>(std::max(1, std::min(width, height)));
    if (camera.kind == CameraKind::kTop) {
        return 2.0 * kViewHalfSize / shorter;
    }
    const double halfSpan = camera.ortho ? kViewHalfSize * camera.distance / kCameraStartDistance
                                         : camera.distance * std::tan(0.5 * camera.fov * kDegree);
    return 2.0 * halfSpan / shorter;
}
