// The scene's start values: the lighting records, the further lights'
// colours, the ring's materials and places, and the view.
#include "scene/StartValues.h"

#include <cmath>

#include "scene/Scene.h"

namespace {

const double kRingStep = 1.0471975511965976;  // pi / 3
const double kRingRadius = 2.5;

const double kExtraLightColors[phMaxLights - 1][3] = {
    {1.0, 0.6, 0.2}, {0.3, 0.6, 1.0}, {0.6, 1.0, 0.4}, {1.0, 0.4, 0.8},
    {1.0, 1.0, 0.5}, {0.5, 1.0, 1.0}, {0.8, 0.6, 1.0},
};

const double kRingColors[6][3] = {
    {0.5, 0.0, 0.0}, {0.5, 0.5, 0.0}, {0.0, 0.5, 0.0},
    {0.0, 0.5, 0.5}, {0.0, 0.0, 0.5}, {0.5, 0.0, 0.5},
};

}  // namespace

void SetStartValues(SceneState& s) {
    const SceneState fresh;  // the switches' start values are SceneState's own
    s.runAnimation = fresh.runAnimation;
    s.useGouraud = fresh.useGouraud;
    s.wireframeMode = fresh.wireframeMode;
    s.lightAngle = fresh.lightAngle;
    s.lightStep = fresh.lightStep;
    s.space = fresh.space;
    s.clipping = fresh.clipping;
    s.theSphere.Remesh(kStartMeshRes, kStartMeshRes);
    s.shapes.shape = fresh.shapes.shape;
    s.shapes.slices = fresh.shapes.slices;
    s.shapes.stacks = fresh.shapes.stacks;
    s.shapes.cubeSmooth = fresh.shapes.cubeSmooth;
    s.shapes.floor = fresh.shapes.floor;
    s.shapes.flat = fresh.shapes.flat;
    s.shapes.overlay = fresh.shapes.overlay;
    // No model: a mesh in OpenGL from one before is built again when the
    // next loads, as its count of loads moves on.
    s.shapes.model.path.clear();
    s.shapes.model.mesh = MeshData();
    s.shapes.model.normalsByFace = fresh.shapes.model.normalsByFace;
    s.shapes.model.version++;

    s.sceneGlobal = phGlobal();
    s.sceneGlobal.GlobalAmbientColor.Set(0.2, 0.2, 0.2);
    s.sceneGlobal.NumLights = 1;
    s.sceneGlobal.LocalViewer = true;
    s.sceneGlobal.EnableEmissive = true;
    s.sceneGlobal.EnableDiffuse = true;
    s.sceneGlobal.EnableAmbient = true;
    s.sceneGlobal.EnableSpecular = true;

    s.sceneLight = phLight();
    s.sceneLight.IsEnabled = true;
    s.sceneLight.IsAttenuated = false;
    s.sceneLight.IsSpotLight = false;
    s.sceneLight.IsDirectional = false;
    s.sceneLight.AmbientColor.Set(0.3, 0.3, 0.3);
    s.sceneLight.DiffuseColor.Set(1.0, 1.0, 1.0);
    s.sceneLight.SpecularColor.Set(1.0, 1.0, 1.0);
    // The further lights, off the orbit until NumLights asks for them: each
    // its own colour, so that their spheres and their light tell them apart.
    for (int i = 1; i < phMaxLights; i++) {
        phLight& light = s.Light(i);
        light = phLight();
        light.IsEnabled = true;
        light.DiffuseColor.Set(kExtraLightColors[i - 1][0], kExtraLightColors[i - 1][1],
                               kExtraLightColors[i - 1][2]);
        light.SpecularColor = light.DiffuseColor;
    }

    s.lightSphereMaterial.EmissiveColor.Set(1.0, 1.0, 1.0);
    s.lightSphereMaterial.AmbientColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.DiffuseColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.SpecularColor.Set(0.0, 0.0, 0.0);
    s.lightSphereMaterial.SpecularExponent = 0.0f;

    for (int k = 0; k < 6; k++) {
        phMaterial& m = s.ring[k].material;
        m.AmbientColor.Set(kRingColors[k][0], kRingColors[k][1], kRingColors[k][2]);
        m.DiffuseColor = m.AmbientColor;
        m.SpecularColor.Set(1.0, 1.0, 1.0);
        m.SpecularExponent = 50.0f;
        const double theta = static_cast<double>(k) * kRingStep;
        s.ring[k].x = kRingRadius * std::cos(theta);
        s.ring[k].y = kRingRadius * std::sin(theta);
    }

    // The floor: grey, with the ring's highlight, so that a spot's disc and
    // the highlight both show on it.
    phMaterial& floor = s.shapes.floorMaterial;
    floor.AmbientColor.Set(0.4, 0.4, 0.4);
    floor.DiffuseColor = floor.AmbientColor;
    floor.SpecularColor.Set(0.6, 0.6, 0.6);
    floor.SpecularExponent = 50.0f;
    // The edges: black in every term; an exponent of 1 keeps the specular
    // power defined where the reflected light meets the eye edge-on.
    s.shapes.edgeMaterial = phMaterial();
    s.shapes.edgeMaterial.SpecularExponent = 1.0f;

    s.camera = Camera();
    s.viewMatrix = CameraView(s.camera);
}
