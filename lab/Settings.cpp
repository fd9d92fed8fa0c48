// The settings table: how each setting reads and writes the scene state.
#include "lab/Settings.h"

#include <cmath>
#include <string>
#include <utility>

#include "gl/GlApi.h"
#include "gl/GlErrors.h"
#include "geometry/Shapes.h"
#include "gl/Wireframe.h"
#include "lab/Lab.h"
#include "scene/Scene.h"

namespace {

// Top of the "angle" setting's range. Clamped cuts a larger angle down to this and does not wrap
// it, so 7.0 is stored as 6.283.
const double kTwoPi = 6.283185307179586;
const double kDegree = 0.017453292519943295;  // pi / 180
// Sixteen times down or up: past that the picture is black or white.
const double kMinExposure = 0.0625;
const double kMaxExposure = 16.0;

// Fills the first slot only; the other slots stay as SettingValue constructs them. Switches,
// choices and single numbers all travel this way.
SettingValue One(double x) {
    SettingValue v;
    v.v[0] = x;
    return v;
}
SettingValue Three(const VectorR3& c) {
    SettingValue v;
    v.v[0] = c.x;
    v.v[1] = c.y;
    v.v[2] = c.z;
    return v;
}
// Inverse of Three: slots 0, 1 and 2 become x, y and z. It checks no range, since ChangeSetting
// clamps the value before a setter sees it.
VectorR3 Vector(const SettingValue& v) { return VectorR3(v.v[0], v.v[1], v.v[2]); }
// Any non-zero first slot counts as on, not just 1. The probe's setter relies on this to treat a
// pixel and a scene point alike as "on".
bool On(const SettingValue& v) { return v.v[0] != 0.0; }

// Base of the other makers, which call it and then overwrite type and range. The accessors are
// plain function pointers, so the lambdas passed in may capture nothing; whatever varies has to
// come as a template argument or through the int, which is the setting's light index.
Setting Switch(const char* name, SettingValue (*get)(const SceneState&, int),
               void (*set)(SceneState&, int, const SettingValue&),
               SettingEffect effect = SettingEffect::kNextFrame) {
    Setting s;
    s.name = name;
    s.type = SettingType::kSwitch;
    s.max = 1.0;
    s.get = get;
    s.set = set;
    s.effect = effect;
    return s;
}

// Takes the fields Switch fills and replaces its type and its 0-to-1 range. For a colour or a
// triple the one range holds for each component.
Setting Number(const char* name, SettingType type, double min, double max,
               SettingValue (*get)(const SceneState&, int),
               void (*set)(SceneState&, int, const SettingValue&),
               SettingEffect effect = SettingEffect::kNextFrame) {
    Setting s = Switch(name, get, set, effect);
    s.type = type;
    s.min = min;
    s.max = max;
    return s;
}

// A number kept outside the scene state.
Setting ViewNumber(const char* name, SettingType type, double min, double max,
                   SettingValue (*get)(const ViewValues&), void (*set)(ViewValues&, const SettingValue&)) {
    // The scene accessors stay null because ValueIn and StoreIn choose the view pair whenever it
    // is set. The effect stays kNextFrame, for which TakeEffect does nothing.
    Setting s = Number(name, type, min, max, nullptr, nullptr);
    s.getView = get;
    s.setView = set;
    return s;
}

// Works on a copy and returns it, so calls can be nested around a maker. The texts are passed as
// bare pointers; give it literals or strings that live as long as the table.
Setting Labelled(Setting s, const char* section, const char* label) {
    s.section = section;
    s.label = label;
    return s;
}

// A global lighting switch: its field of phGlobal, uploaded when it changes.
template <bool phGlobal::*field>
Setting GlobalSwitch(const char* name) {
    // The member pointer is a template argument, so each instantiation has its own capture-free
    // lambdas that convert to the function pointers Switch takes.
    return Switch(
        name, [](const SceneState& s, int) { return One((s.sceneGlobal.*field) ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.sceneGlobal.*field = On(v); },
        SettingEffect::kGlobalUpload);
}

template <bool phLight::*field>
Setting LightSwitch(const char* name) {
    // The index i is the setting's light field, which AddLight fills in later. No upload is asked
    // for here: the effect is the default kNextFrame, unlike the global switches.
    return Switch(
        name, [](const SceneState& s, int i) { return One((s.Light(i).*field) ? 1.0 : 0.0); },
        [](SceneState& s, int i, const SettingValue& v) { s.Light(i).*field = On(v); });
}

template <VectorR3 phLight::*field>
Setting LightColor(const char* name) {
    return Number(
        name, SettingType::kColor, 0.0, 1.0,
        [](const SceneState& s, int i) { return Three(s.Light(i).*field); },
        [](SceneState& s, int i, const SettingValue& v) { s.Light(i).*field = Vector(v); });
}

// Attenuation acts on a positional light that is attenuated, the cone on a
// spot.
bool Attenuates(const SceneState& s, int i) { return s.Light(i).IsAttenuated && !s.Light(i).IsDirectional; }
// Passed to When for the cut-off and the spot exponent, which mean nothing for a light that is not
// a spot.
bool Spots(const SceneState& s, int i) { return s.Light(i).IsSpotLight; }

bool DrawsCube(const SceneState& s, int) { return s.shapes.shape == static_cast<int>(SceneShape::kCube); }

// Only attaches the test. ChangeSetting does not consult it, so a value can be stored while it has
// no effect and counts once the condition holds, for example a cut-off set before the light is
// made a spot.
Setting When(bool (*inEffect)(const SceneState&, int), Setting s) {
    s.inEffect = inEffect;
    return s;
}

// The colours of ring sphere K (0-based), named sphereN with N = K + 1,
// in the ring's drawing order.
template <int K>
void AddSphere(std::vector<Setting>* table) {
    // K = 0 gives "sphere1". The full name is composed at run time, so the makers below get an
    // empty name that is replaced before the setting goes into the table.
    const std::string name = "sphere" + std::to_string(K + 1);
    // Static, one per instantiation of K, so that the characters behind c_str() outlive this call;
    // the table is used long after it returns.
    static const std::string ambientLabel = "Sphere " + std::to_string(K + 1) + " ambient";
    static const std::string diffuseLabel = "Sphere " + std::to_string(K + 1) + " diffuse";
    // K is a template argument and not a captured variable, which is what lets these lambdas index
    // the ring and still be plain function pointers.
    Setting ambient = Number(
        "", SettingType::kColor, 0.0, 1.0, [](const SceneState& s, int) { return Three(s.ring[K].material.AmbientColor); },
        [](SceneState& s, int, const SettingValue& v) { s.ring[K].material.AmbientColor = Vector(v); });
    ambient.name = name + ".ambient";
    table->push_back(Labelled(ambient, "Materials", ambientLabel.c_str()));
    Setting diffuse = Number(
        "", SettingType::kColor, 0.0, 1.0, [](const SceneState& s, int) { return Three(s.ring[K].material.DiffuseColor); },
        [](SceneState& s, int, const SettingValue& v) { s.ring[K].material.DiffuseColor = Vector(v); });
    diffuse.name = name + ".diffuse";
    table->push_back(Labelled(diffuse, "Materials", diffuseLabel.c_str()));
}

// A number of the camera: its field, the view made again at once (the
// host's state follows without OpenGL too), the projection by the effect.
template <double Camera::*field>
Setting CameraNumber(const char* name, double min, double max, const char* label) {
    // The setter writes the field first and then derives the view matrix from the whole camera; in
    // the other order the matrix would lag one change behind.
    return Labelled(Number(
        name, SettingType::kReal, min, max, [](const SceneState& s, int) { return One(s.camera.*field); },
        [](SceneState& s, int, const SettingValue& v) {
            s.camera.*field = v.v[0];
            s.viewMatrix = CameraView(s.camera);
        }, SettingEffect::kCamera), "Camera", label);
}

void AddCamera(std::vector<Setting>* table) {
    // Starts as a switch and becomes a choice of two words: the stored 0 or 1 is the index into
    // the words, so "top" must come first and "orbit" second to agree with the accessors.
    Setting kind = Switch(
        "camera", [](const SceneState& s, int) { return One(s.camera.kind == CameraKind::kOrbit ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) {
            s.camera.kind = On(v) ? CameraKind::kOrbit : CameraKind::kTop;
            s.viewMatrix = CameraView(s.camera);
        }, SettingEffect::kCamera);
    kind.type = SettingType::kChoice;
    kind.words = {"top", "orbit"};
    kind.help = "top: the orthographic view from above. orbit: a view that turns about the scene's centre; "
                "drag to turn it, the wheel to come nearer, the right button or Shift to pan, a double-click "
                "to start again.";
    table->push_back(Labelled(kind, "Camera", "Camera"));
    // Each call instantiates CameraNumber for one field. The range given here is the only limit
    // applied on this path, because the setter stores whatever Clamped hands it.
    table->push_back(CameraNumber<&Camera::yaw>("camera.yaw", -180.0, 180.0, "Yaw (degrees)"));
    table->push_back(CameraNumber<&Camera::pitch>("camera.pitch", -kCameraPitchLimit, kCameraPitchLimit,
                                                  "Pitch (degrees)"));
    table->push_back(CameraNumber<&Camera::distance>("camera.distance", kCameraMinDistance, kCameraMaxDistance,
                                                     "Distance"));
    // A label no wider than the lights' longest, which sets the room every
    // label is given.
    Setting fov = CameraNumber<&Camera::fov>("camera.fov", kCameraMinFov, kCameraMaxFov, "Field of view");
    fov.help = "In degrees, across the picture's shorter side.";
    table->push_back(fov);
    table->push_back(Labelled(Switch(
        "camera.ortho", [](const SceneState& s, int) { return One(s.camera.ortho ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) {
            // Rebuilds the view as the other camera setters do; the projection follows through
            // kCamera, which calls FollowCamera once the scene is built.
            s.camera.ortho = On(v);
            s.viewMatrix = CameraView(s.camera);
        }, SettingEffect::kCamera), "Camera", "Orthographic orbit"));
    // Neither the view nor the projection depends on this flag, so it needs no kCamera effect and
    // shows with the next frame.
    Setting helpers = Switch(
        "camera.helpers", [](const SceneState& s, int) { return One(s.camera.lightHelpers ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.camera.lightHelpers = On(v); });
    helpers.help = "Off the top view: the lights' orbit as a circle, a spot's cone and a directional light's "
                   "arrow. Off for pictures of the spheres alone.";
    table->push_back(Labelled(helpers, "Camera", "Light helpers"));
    // Named like a light's setting but stored in the camera, so it is made here and not in
    // AddLight. Its accessors ignore the light index.
    Setting follows = Switch(
        "light1.follows", [](const SceneState& s, int) { return One(s.camera.headlight ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.camera.headlight = On(v); });
    follows.type = SettingType::kChoice;
    follows.words = {"world", "camera"};
    follows.help = "camera: light 1 is a headlight, at the eye, shining where the camera looks.";
    table->push_back(Labelled(follows, "Camera", "Light 1 follows (headlight)"));
    // The limit holds for each coordinate by itself, so the target stays inside a cube about the
    // origin and not inside a sphere.
    table->push_back(Labelled(Number(
        "camera.target", SettingType::kTriple, -kCameraTargetLimit, kCameraTargetLimit,
        [](const SceneState& s, int) { return Three(s.camera.target); },
        [](SceneState& s, int, const SettingValue& v) {
            s.camera.target = Vector(v);
            s.viewMatrix = CameraView(s.camera);
        }, SettingEffect::kCamera), "Camera", "Centre (panned)"));
}

template <int... K>
void AddSpheres(std::vector<Setting>* table, std::integer_sequence<int, K...>) {
    (AddSphere<K>(table), ...);
}

// The settings of light i (0-based), named lightN with N = i + 1.
void AddLight(std::vector<Setting>* table, int i) {
    // The names here are only suffixes; the loop below puts the light's number before them. The
    // accessors take the index as an argument, so the same functions serve every light.
    std::vector<Setting> light = {
        Labelled(LightSwitch<&phLight::IsEnabled>("enabled"), "Lights", "On"),
        Labelled(LightSwitch<&phLight::IsDirectional>("directional"), "Lights", "Directional"),
        Labelled(LightSwitch<&phLight::IsAttenuated>("attenuated"), "Lights", "Attenuated"),
        Labelled(LightSwitch<&phLight::IsSpotLight>("spot"), "Lights", "Spot"),
        Labelled(LightColor<&phLight::AmbientColor>("ambient"), "Lights", "Ambient"),
        Labelled(LightColor<&phLight::DiffuseColor>("diffuse"), "Lights", "Diffuse"),
        Labelled(LightColor<&phLight::SpecularColor>("specular"), "Lights", "Specular"),
        When(Attenuates, Labelled(Number(
            "attenuation", SettingType::kTriple, 0.0, 1000.0,
            [](const SceneState& s, int i) {
                // Three separate fields of the light are packed in the order constant, linear,
                // quadratic. The setter below must keep the same order, and so must the label "C,
                // L, Q".
                const phLight& l = s.Light(i);
                SettingValue v;
                v.v[0] = l.ConstantAttenuation;
                v.v[1] = l.LinearAttenuation;
                v.v[2] = l.QuadraticAttenuation;
                return v;
            },
            [](SceneState& s, int i, const SettingValue& v) {
                phLight& l = s.Light(i);
                // The light keeps floats, so a value read back is the nearest float to the one
                // given. Start values pass through the same getter, which keeps the comparison in
                // SettingsArguments like for like.
                l.ConstantAttenuation = static_cast<float>(v.v[0]);
                l.LinearAttenuation = static_cast<float>(v.v[1]);
                l.QuadraticAttenuation = static_cast<float>(v.v[2]);
            }), "Lights", "Attenuation C, L, Q")),
        // The module keeps the cosine; the angle is read back from it.
        When(Spots, Labelled(Number(
            "cutoff", SettingType::kReal, 0.0, 90.0,
            [](const SceneState& s, int i) {
                // Held to -1..1 before acos, which gives NaN for anything outside. A stored cosine
                // of 0.5 reads back as 60 degrees.
                const double c = s.Light(i).SpotCosCutoff;
                return One(std::acos(c < -1.0 ? -1.0 : c > 1.0 ? 1.0 : c) / kDegree);
            },
            [](SceneState& s, int i, const SettingValue& v) {
                // A float cosine is coarse near zero degrees: 0.01 degrees has a cosine about
                // 0.000000015 below 1, which rounds to exactly 1 and reads back as 0.
                s.Light(i).SpotCosCutoff = static_cast<float>(std::cos(v.v[0] * kDegree));
            }), "Lights", "Cut-off (degrees)")),
        When(Spots, Labelled(Number(
            "spotexponent", SettingType::kReal, 0.0, 128.0,
            [](const SceneState& s, int i) { return One(s.Light(i).SpotExponent); },
            [](SceneState& s, int i, const SettingValue& v) {
                s.Light(i).SpotExponent = static_cast<float>(v.v[0]);
            }), "Lights", "Spot exponent")),
    };
    for (Setting& setting : light) {
        // For i = 0 "enabled" becomes "light1.enabled": names count from 1, indices from 0.
        setting.name = "light" + std::to_string(i + 1) + "." + setting.name;
        // ValueIn and StoreIn pass this index to the accessors. Without it the settings of
        // different lights would not reach their own light.
        setting.light = i;
        table->push_back(setting);
    }
}

// The space the lighting is computed in, the exposure and the clipping
// view: how the picture is written into the window. The global block holds a colour of the space, so both numbers
// upload it again.
void AddLightingSpace(std::vector<Setting>* table) {
    // Built on every platform but added to the table only outside the web build, so there
    // FindSetting does not know the name.
    Setting space = Switch(
        "lighting.space", [](const SceneState& s, int) { return One(s.space.linear ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.space.linear = On(v); }, SettingEffect::kGlobalUpload);
    space.type = SettingType::kChoice;
    space.words = {"display", "linear"};
    space.help = "linear: the colours are taken as sRGB and lit in linear light, and the picture is encoded to "
                 "sRGB as it is written";
#ifndef __EMSCRIPTEN__
    // Not on the page yet: WebGL 2 decodes an sRGB target again when it is
    // blitted into the canvas, which would show the linear values.
    table->push_back(Labelled(space, "Window", "Lighting space"));
#else
    (void)space;
#endif
    // Stored as a plain factor, with 1 leaving the colours as they are. The upload is needed
    // because changing the number alone does not alter the global block already sent.
    Setting exposure = Number(
        "exposure", SettingType::kReal, kMinExposure, kMaxExposure, [](const SceneState& s, int) { return One(s.space.exposure); },
        [](SceneState& s, int, const SettingValue& v) { s.space.exposure = v.v[0]; }, SettingEffect::kGlobalUpload);
    // The range runs from 1/16 to 16, so on a logarithmic scale 1 lies in the middle, four
    // doublings from either end. On a linear one it would sit close to the lower end.
    exposure.logarithmic = true;
    exposure.help = "Scales the lights' colours, the global ambient and the emissive colours before the shaders' "
                    "clamp, as a sensor's exposure does";
    table->push_back(Labelled(exposure, "Window", "Exposure"));
    Setting clipping = Switch(
        "clipping", [](const SceneState& s, int) { return One(s.clipping ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.clipping = On(v); });
    clipping.help = "Pixels where a channel reached 1 are drawn in magenta";
    table->push_back(Labelled(clipping, "Window", "Clipping view"));
}

// What the scene lights: the ring or one shape in its place, a shape's
// tessellation (its grid's slices and stacks, as mesh.* give the ring's
// spheres theirs; each shape holds them to its own least), the cube's
// normals and the floor under either, in the mesh's section, whose rows
// follow the sphere mesh's.
void AddShapeSettings(std::vector<Setting>* table) {
    // The model before the shape, so that a copied line loads the file
    // before shape=model asks for it. Loading one shows it.
    Setting model = Number(
        "model", SettingType::kText, 0, 0,
        [](const SceneState& s, int) {
            // A text setting uses the text member and none of the number slots. Its range of 0 to
            // 0 is not applied, since Clamped returns text unchanged before looking at it.
            SettingValue v;
            v.text = s.shapes.model.path;
            return v;
        },
        [](SceneState& s, int, const SettingValue& v) { SetSceneModel(&s.shapes, v.text); });
    model.help = "An OBJ, PLY, STL or glTF 2.0 file, centred and scaled to the large sphere's size; shown as "
                 "shape=model, in the first sphere's material. Saving the file again reloads it.";
    // Before the file, so that a copied line loads it once.
    Setting normals = Switch(
        "model.normals", [](const SceneState& s, int) { return One(s.shapes.model.normalsByFace ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { SetSceneModelNormals(&s.shapes, On(v)); });
    // Word 0 is "smooth" and word 1 is "face", matching the getter's 1.0 for normals made by face.
    normals.type = SettingType::kChoice;
    normals.words = {"smooth", "face"};
    normals.help = "For a file without normals: smooth where the surface bends less than 60 degrees from face "
                   "to face, or each face its own.";
    // Both rows go in before "shape". ResetSettings and SettingsArguments walk the table in order,
    // so the model is dealt with before the shape is chosen.
    if (kSceneLoadsModels) {
        table->push_back(Labelled(normals, "Mesh", "Made normals (model)"));
        table->push_back(Labelled(model, "Mesh", "Model file"));
    }
    // Without model loading the last choice is dropped. This counts on the model being the last of
    // the scene's shapes: the words below are taken from 0 up to this count.
    const int shapes = kSceneLoadsModels ? kSceneShapeCount : kSceneShapeCount - 1;
    Setting shape = Number(
        "shape", SettingType::kChoice, 0, shapes - 1, [](const SceneState& s, int) { return One(s.shapes.shape); },
        [](SceneState& s, int, const SettingValue& v) { SetSceneShape(&s.shapes, static_cast<int>(v.v[0])); });
    // Emptied first so that word k is exactly shape k, whatever words a Setting starts with. The
    // stored number is an index into this list.
    shape.words.clear();
    for (int k = 0; k < shapes; k++) {
        shape.words.push_back(SceneShapeWord(k));
    }
    if (!kSceneLoadsModels) {
        // Keeps the missing word known, so that ParseAssignment can answer shape=model with the
        // reason and not with a general complaint about a bad value.
        shape.absentWord = SceneShapeWord(static_cast<int>(SceneShape::kModel));
        shape.absentWhy = "the page loads no model files yet (the desktop builds do)";
    }
    table->push_back(Labelled(shape, "Mesh", "Shape"));
    // The cast loses nothing, because Clamped has already rounded an integer setting to a whole
    // number.
    table->push_back(Labelled(Number(
        "shape.slices", SettingType::kInteger, 1, kMostQuads,
        [](const SceneState& s, int) { return One(s.shapes.slices); },
        [](SceneState& s, int, const SettingValue& v) { s.shapes.slices = static_cast<int>(v.v[0]); }),
        "Mesh", "Shape slices"));
    table->push_back(Labelled(Number(
        "shape.stacks", SettingType::kInteger, 1, kMostQuads,
        [](const SceneState& s, int) { return One(s.shapes.stacks); },
        [](SceneState& s, int, const SettingValue& v) { s.shapes.stacks = static_cast<int>(v.v[0]); }),
        "Mesh", "Shape stacks"));
    // The condition looks at the current shape, so the row goes in and out of effect as the shape
    // changes while its value is kept.
    table->push_back(When(DrawsCube, Labelled(Switch(
        "cube.smooth", [](const SceneState& s, int) { return One(s.shapes.cubeSmooth ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.shapes.cubeSmooth = On(v); }),
        "Mesh", "Smooth corners (cube)")));
    table->push_back(Labelled(Switch(
        "floor", [](const SceneState& s, int) { return One(s.shapes.floor ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.shapes.floor = On(v); }),
        "Mesh", "Floor"));
}

std::vector<Setting> BuildTable() {
    // The order of the pushes matters: it is the order in which sections first appear, settings
    // are reset and arguments are written out.
    std::vector<Setting> table;
    // Flat shading draws every mesh by its faces with the Gouraud program;
    // a toggle (P) takes it to Gouraud, and Gouraud and Phong to each other.
    Setting shading = Switch(
        "shading", [](const SceneState& s, int) { return One(s.shapes.flat ? 2.0 : s.useGouraud ? 0.0 : 1.0); },
        [](SceneState& s, int, const SettingValue& v) {
            // One number sets two flags: 0 gives Gouraud, 1 gives Phong with both flags false, and
            // 2 gives flat with useGouraud true as well. That is why the getter has to test flat
            // first; otherwise flat would read back as Gouraud.
            s.shapes.flat = v.v[0] == 2.0;
            s.useGouraud = v.v[0] != 1.0;
        },
        SettingEffect::kProgram);
    shading.type = SettingType::kChoice;
    // Raised from the switch's 1, or Clamped would cut "flat" down to "phong".
    shading.max = 2.0;
    shading.words = {"gouraud", "phong", "flat"};
    table.push_back(Labelled(shading, "Shading", "Program"));
    table.push_back(Labelled(GlobalSwitch<&phGlobal::EnableEmissive>("emissive"), "Shading", "Emissive"));
    table.push_back(Labelled(GlobalSwitch<&phGlobal::EnableAmbient>("ambient"), "Shading", "Ambient"));
    table.push_back(Labelled(GlobalSwitch<&phGlobal::EnableDiffuse>("diffuse"), "Shading", "Diffuse"));
    table.push_back(Labelled(GlobalSwitch<&phGlobal::EnableSpecular>("specular"), "Shading", "Specular"));
    table.push_back(Labelled(GlobalSwitch<&phGlobal::LocalViewer>("localviewer"), "Shading", "Local viewer"));
    table.push_back(Labelled(GlobalSwitch<&phGlobal::UseHalfwayVector>("halfway"), "Shading", "Halfway vector (Blinn-Phong)"));
    table.push_back(Labelled(Switch(
        "wireframe", [](const SceneState& s, int) { return One(s.wireframeMode ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.wireframeMode = On(v); },
        SettingEffect::kPolygonMode), "Shading", "Wireframe"));
    // The scene keeps the opposite sense, so both accessors negate: paused = 1 means runAnimation
    // is false.
    table.push_back(Labelled(Switch(
        "paused", [](const SceneState& s, int) { return One(s.runAnimation ? 0.0 : 1.0); },
        [](SceneState& s, int, const SettingValue& v) { s.runAnimation = !On(v); }), "Motion", "Paused (R)"));
    table.push_back(Labelled(Number(
        "angle", SettingType::kReal, 0.0, kTwoPi, [](const SceneState& s, int) { return One(s.lightAngle); },
        [](SceneState& s, int, const SettingValue& v) { s.lightAngle = v.v[0]; }), "Motion", "Angle (radians)"));
    table.push_back(Labelled(Number(
        "step", SettingType::kReal, 0.0, 0.1, [](const SceneState& s, int) { return One(s.lightStep); },
        [](SceneState& s, int, const SettingValue& v) { s.lightStep = v.v[0]; }), "Motion", "Step (rad/frame)"));
    // Remesh takes both counts at once, so this setter reads the current stacks and passes them
    // back unchanged; the next one does the same with the slices.
    table.push_back(Labelled(Number(
        "mesh.slices", SettingType::kInteger, GlGeomSphere::kMinCount, GlGeomSphere::kMaxCount,
        [](const SceneState& s, int) { return One(s.theSphere.GetNumSlices()); },
        [](SceneState& s, int, const SettingValue& v) {
            s.theSphere.Remesh(static_cast<int>(v.v[0]), s.theSphere.GetNumStacks());
        }), "Mesh", "Slices"));
    table.push_back(Labelled(Number(
        "mesh.stacks", SettingType::kInteger, GlGeomSphere::kMinCount, GlGeomSphere::kMaxCount,
        [](const SceneState& s, int) { return One(s.theSphere.GetNumStacks()); },
        [](SceneState& s, int, const SettingValue& v) {
            s.theSphere.Remesh(s.theSphere.GetNumSlices(), static_cast<int>(v.v[0]));
        }), "Mesh", "Stacks"));
    AddShapeSettings(&table);
    // Beside the W key's plain wireframe, in the mesh's section: the panel's
    // Shading section keeps its rows.
    table.push_back(Labelled(Switch(
        "wireframe.overlay", [](const SceneState& s, int) { return One(s.shapes.overlay ? 1.0 : 0.0); },
        [](SceneState& s, int, const SettingValue& v) { s.shapes.overlay = On(v); }),
        "Mesh", "Edges over the surface"));
    // At least one light remains, since the range starts at 1. The count is part of the global
    // block, hence the upload.
    table.push_back(Labelled(Number(
        "lights", SettingType::kInteger, 1, phMaxLights,
        [](const SceneState& s, int) { return One(s.sceneGlobal.NumLights); },
        [](SceneState& s, int, const SettingValue& v) { s.sceneGlobal.NumLights = static_cast<int>(v.v[0]); },
        SettingEffect::kGlobalUpload), "Lights", "Lights"));
    table.push_back(Labelled(Number(
        "global.ambient", SettingType::kColor, 0.0, 1.0,
        [](const SceneState& s, int) { return Three(s.sceneGlobal.GlobalAmbientColor); },
        [](SceneState& s, int, const SettingValue& v) { s.sceneGlobal.GlobalAmbientColor = Vector(v); },
        SettingEffect::kGlobalUpload), "Lights", "Global ambient"));
    // Every light gets its rows whatever "lights" says at the moment, because the table is built
    // once and the count can change later.
    for (int i = 0; i < phMaxLights; i++) {
        AddLight(&table, i);
    }
    // The ring's six spheres share their specular colour and exponent.
    table.push_back(Labelled(Number(
        "ring.specular", SettingType::kColor, 0.0, 1.0,
        [](const SceneState& s, int) { return Three(s.ring[0].material.SpecularColor); },
        [](SceneState& s, int, const SettingValue& v) {
            // The getter reads sphere 0 as the representative of all, which holds only while each
            // write goes to the whole ring.
            for (RingSphere& sphere : s.ring) {
                sphere.material.SpecularColor = Vector(v);
            }
        }), "Ring", "Specular colour"));
    // The range from 1 to 256 spans eight doublings, so a logarithmic scale gives the step from 1
    // to 2 as much room as the one from 128 to 256.
    Setting exponent = Number(
        "ring.exponent", SettingType::kReal, 1.0, 256.0,
        [](const SceneState& s, int) { return One(s.ring[0].material.SpecularExponent); },
        [](SceneState& s, int, const SettingValue& v) {
            for (RingSphere& sphere : s.ring) {
                sphere.material.SpecularExponent = static_cast<float>(v.v[0]);
            }
        });
    exponent.logarithmic = true;
    table.push_back(Labelled(exponent, "Ring", "Specular exponent"));
    // The sequence is 0 to 5, and the fold in AddSpheres runs in that order, so the rows come as
    // sphere1 to sphere6, ambient before diffuse.
    AddSpheres(&table, std::make_integer_sequence<int, 6>());
    // One word for each way of comparing, in the table's order.
    Setting compare = ViewNumber(
        "compare", SettingType::kChoice, 0, static_cast<double>(CompareModeCount() - 1),
        [](const ViewValues& views) { return One(views.comparison.mode); },
        [](ViewValues& views, const SettingValue& v) { views.comparison.mode = static_cast<int>(v.v[0]); });
    compare.words.clear();
    // The word's position in this list is the mode's number, the same index the accessors store in
    // comparison.mode.
    for (std::size_t i = 0; i < CompareModeCount(); i++) {
        compare.words.push_back(CompareModes()[i].word);
    }
    table.push_back(Labelled(compare, "Explain", "Compare"));
    // The divider's fraction of the scene's width, or the x of the scene's
    // plane it passes through, whatever the framing: a lesson's divider
    // stays on its sphere beside the sidebar too.
    Setting at = ViewNumber(
        "compare.at", SettingType::kReal, kDividerMin, kDividerMax,
        [](const ViewValues& views) {
            SettingValue v = One(views.comparison.at);
            // The second slot says how to read the first: kPointInScene marks a scene x, and 0
            // marks a fraction of the width. The setter needs both slots to restore the same
            // place.
            v.v[1] = views.comparison.atInScene ? kPointInScene : 0.0;
            return v;
        },
        [](ViewValues& views, const SettingValue& v) {
            views.comparison.at = v.v[0];
            views.comparison.atInScene = v.v[1] == kPointInScene;
        });
    // A positive sceneMax also sends the value through its own branch in Clamped, where the limits
    // depend on the second slot.
    at.sceneMax = kMaxWindowSide;
    table.push_back(Labelled(at, "Explain", "Divider"));
    // The probe's pixel, in the largest window a run may have, or its point
    // of the scene; the pixel of a point follows the window's framing.
    table.push_back(Labelled(ViewNumber(
        "probe", SettingType::kPoint, 0, kMaxWindowSide,
        [](const ViewValues& views) {
            const ProbePlace& p = views.probe;
            SettingValue v;
            // Slot 0 holds the state (off, pixel or scene point) and slots 1 and 2 the place. An
            // unplaced probe gives zeros, so two probes that are off read alike whatever they held
            // before.
            v.v[0] = !p.on ? kPointOff : p.inScene ? kPointInScene : kPointAtPixel;
            v.v[1] = !p.on ? 0.0 : p.inScene ? p.sceneX : p.x;
            v.v[2] = !p.on ? 0.0 : p.inScene ? p.sceneY : p.y;
            return v;
        },
        [](ViewValues& views, const SettingValue& v) {
            ProbePlace& p = views.probe;
            p.on = On(v);
            // Set before the coordinates, because the lines below use it to choose which pair
            // receives the numbers.
            p.inScene = v.v[0] == kPointInScene;
            // Counts each placing, even one at the same spot, so a repeat can be told from no
            // change. Turning the probe off leaves the count alone.
            p.placings += p.on ? 1 : 0;
            p.sceneX = p.inScene ? v.v[1] : 0.0;
            p.sceneY = p.inScene ? v.v[2] : 0.0;
            // Only the pair in use keeps a value and the other is zeroed. Pixels were rounded by
            // Clamped, so the cast merely changes the type; a scene point keeps its fraction.
            p.x = p.on && !p.inScene ? static_cast<int>(v.v[1]) : 0;
            p.y = p.on && !p.inScene ? static_cast<int>(v.v[2]) : 0;
        }), "Explain", "Probe"));
    // Read as the window is made: its size as given, or that times the
    // monitor's content scale. A page leaves the scale to the browser.
    Setting scale = ViewNumber(
        "window.scale", SettingType::kSwitch, 0, 1,
        [](const ViewValues& views) { return One(views.windowFollowsDisplay ? 1.0 : 0.0); },
        [](ViewValues& views, const SettingValue& v) { views.windowFollowsDisplay = On(v); });
    // Still a switch with 0 or 1 stored; only the words differ, so "1" stands for index 0 and
    // "auto" for index 1.
    scale.words = {"1", "auto"};
    scale.help = "At start, the window's size times the monitor's content scale (window.scale=auto). "
                 "A page ignores it: the browser scales the page.";
    table.push_back(Labelled(scale, "Window", "Scale to display (at start)"));
    AddLightingSpace(&table);
    AddCamera(&table);
    return table;
}

// The scene as SetupScene starts it, for the start values.
const SceneState& StartState() {
    // Filled on the first call and handed out as const, so start values do not drift as the
    // running scene changes. It is a separate state and not a copy of theScene.
    static SceneState start;
    static bool set = false;
    if (!set) {
        SetStartValues(start);
        set = true;
    }
    return start;
}

// The view values as the program starts: each layer's own start.
const ViewValues kStartViews;

// The view values back into the layers that keep them.
void KeepViewValues(const ViewValues& views) {
    // Counterpart of ProgramViewValues: the same members must appear in both. One read there but
    // not written here would lose its changes.
    theComparison = views.comparison;
    theLab.probe = views.probe;
    theLab.windowFollowsDisplay = views.windowFollowsDisplay;
}

// Brings a value into the setting's range before it is stored. NaN becomes the lower limit; it
// needs its own test, because both range comparisons are false for NaN and would let it through.
SettingValue Clamped(const Setting& setting, SettingValue value) {
    if (setting.type == SettingType::kText) {
        return value;
    }
    // A point of the scene may lie left of or below the eye axis, and
    // between pixels.
    const bool inScene = setting.type == SettingType::kPoint && value.v[0] == kPointInScene;
    // The divider. Its limits are the setting's own for a fraction of the width, but run from
    // minus to plus sceneMax for a scene x. It returns early, so the position is not rounded and
    // the general range does not touch the flag in slot 1.
    if (setting.sceneMax > 0.0) {
        const bool atPoint = value.v[1] == kPointInScene;
        const double min = atPoint ? -setting.sceneMax : setting.min;
        const double max = atPoint ? setting.sceneMax : setting.max;
        const double x = value.v[0];
        value.v[0] = std::isnan(x) ? min : x < min ? min : x > max ? max : x;
        // Reduces the flag to one of two values, so anything other than kPointInScene means a
        // fraction.
        value.v[1] = atPoint ? kPointInScene : 0.0;
        return value;
    }
    for (int i = 0; i < setting.Count(); i++) {
        double& x = value.v[i];
        // Coordinates of a scene point may be negative down to minus the maximum. Slot 0 is the
        // state and keeps the ordinary lower limit.
        const double min = inScene && i > 0 ? -setting.max : setting.min;
        x = std::isnan(x) ? min : x < min ? min : x > setting.max ? setting.max : x;
        if (setting.type == SettingType::kInteger || setting.type == SettingType::kSwitch ||
            setting.type == SettingType::kChoice || (setting.type == SettingType::kPoint && !inScene)) {
            // Rounded after the range check, halves away from zero: 2.5 becomes 3 and a switch at
            // 0.4 becomes 0. A pixel of 120.6 becomes 121, while a scene point at 120.6 stays.
            x = std::round(x);
        }
    }
    if (setting.type == SettingType::kPoint) {
        // The loop treats the state in slot 0 like a coordinate, so it is put back to one of the
        // three codes. inScene was taken before the loop for this reason.
        value.v[0] = inScene ? kPointInScene : value.v[0] != 0.0 ? kPointAtPixel : kPointOff;
    }
    return value;
}

// Before the scene is set up (the host tests) only the scene state changes.
void TakeEffect(SettingEffect effect) {
    // Called after the value is stored, since each case reads the new state from the scene and not
    // from an argument.
    SceneState& s = theScene;
    if (!s.built) {
        return;
    }
    switch (effect) {
        case SettingEffect::kNextFrame: break;
        case SettingEffect::kGlobalUpload: UploadGlobal(s, s.sceneGlobal); break;
        case SettingEffect::kPolygonMode:
            // Both steps are done here: the polygon mode is switched and the global block is sent
            // again.
            SetWireframe(s.wireframeMode);
            UploadGlobal(s, s.sceneGlobal);
            break;
        // The next frame draws with the other program (built now if the
        // page's start left it waiting); both hold the projection and read
        // the same uniform buffer.
        case SettingEffect::kProgram:
            UseSelectedProgram();
            CheckGlErrors();
            break;
        // The setter has already rebuilt the view matrix; this brings the rest of the camera's
        // state into line.
        case SettingEffect::kCamera: FollowCamera(); break;
    }
}

}  // namespace

// Built on the first call and kept unchanged until the program ends, so pointers into it, such as
// those FindSetting returns, stay valid.
const std::vector<Setting>& SettingsTable() {
    static const std::vector<Setting> table = BuildTable();
    return table;
}

// Each section once, in the order it first appears: Shading, Motion, Mesh, Lights, Ring,
// Materials, Explain, Window, Camera. Rows of one section may lie apart in the table, as the
// Window rows show on either side of no fixed boundary.
const std::vector<const char*>& SettingSections() {
    static const std::vector<const char*> sections = [] {
        std::vector<const char*> found;
        for (const Setting& setting : SettingsTable()) {
            bool known = false;
            for (const char* section : found) {
                // Compared as text, because equal literals written in different places need not
                // share an address.
                known = known || std::string_view(section) == setting.section;
            }
            if (!known) {
                found.push_back(setting.section);
            }
        }
        return found;
    }();
    return sections;
}

// Exact match by a walk through the table. Returns null for an unknown name, which callers must
// test; otherwise the pointer belongs to the table and is not to be freed.
const Setting* FindSetting(std::string_view name) {
    for (const Setting& setting : SettingsTable()) {
        if (setting.name == name) {
            return &setting;
        }
    }
    return nullptr;
}

// Reads from the state and views it is given, so one function serves both the running program and
// the start values.
SettingValue ValueIn(const Setting& setting, const SceneState& state, const ViewValues& views) {
    return setting.getView != nullptr ? setting.getView(views) : setting.get(state, setting.light);
}

// Stores without clamping and without any effect on OpenGL. ChangeSetting adds both, so a caller
// that uses this directly must bring a value already in range.
void StoreIn(const Setting& setting, SceneState* state, ViewValues* views, const SettingValue& value) {
    if (setting.setView != nullptr) {
        setting.setView(*views, value);
    } else {
        setting.set(*state, setting.light, value);
    }
}

// A snapshot by value. Changes to it reach the program only through KeepViewValues.
ViewValues ProgramViewValues() {
    ViewValues views;
    views.comparison = theComparison;
    views.probe = theLab.probe;
    views.windowFollowsDisplay = theLab.windowFollowsDisplay;
    return views;
}

SettingValue CurrentValue(const Setting& setting) { return ValueIn(setting, theScene, ProgramViewValues()); }

SettingValue StartValue(const Setting& setting) { return ValueIn(setting, StartState(), kStartViews); }

// The one path that clamps, stores and then takes effect, in that order. The effect comes last
// because it uploads from the stored state.
void ChangeSetting(const Setting& setting, const SettingValue& value) {
    ViewValues views = ProgramViewValues();
    StoreIn(setting, &theScene, &views, Clamped(setting, value));
    // Needed for view settings, whose setter changed only the local copy. For a scene setting the
    // same values simply go back.
    KeepViewValues(views);
    TakeEffect(setting.effect);
    // Raised on every call, even when the new value equals the old one.
    theLab.version++;
}

bool ParseAssignment(std::string_view text, Assignment* assignment, std::string* error) {
    // Splits at the first equals sign only, so a value may contain more: "model=a=b.obj" names
    // "model" with the value "a=b.obj". With no sign the whole text is the name, and an unknown
    // name is reported before the missing value.
    const std::size_t equals = text.find('=');
    const std::string name(text.substr(0, equals));
    const Setting* setting = FindSetting(name);
    if (setting == nullptr) {
        *error = "unknown setting '" + name + "' (Orvanel --list-settings names them all)";
        return false;
    }
    std::string accepts;
    // Tested before the parse, which would otherwise reject the word with only the general message
    // about the range.
    if (equals != std::string_view::npos && setting->absentWord != nullptr &&
        text.substr(equals + 1) == setting->absentWord) {
        *error = name + "=" + setting->absentWord + " is not taken here: " + setting->absentWhy;
        return false;
    }
    // The missing sign is tested first and short-circuits: npos + 1 wraps to 0, so the whole text
    // would otherwise be parsed as the value.
    if (equals == std::string_view::npos ||
        !ParseSettingValue(*setting, text.substr(equals + 1), &assignment->value, &accepts)) {
        *error = "bad value for " + name + ": it takes " + SettingRange(*setting);
        return false;
    }
    // Set only on success. After a failure, rely on the returned false and the error text, not on
    // the assignment.
    assignment->setting = setting;
    return true;
}

// Nothing changes unless the whole text parses. A number the parser accepts still passes through
// Clamped in ChangeSetting.
bool ApplyAssignment(std::string_view text, std::string* error) {
    Assignment assignment;
    if (!ParseAssignment(text, &assignment, error)) {
        return false;
    }
    ChangeSetting(*assignment.setting, assignment.value);
    return true;
}

// Follows the table's order, which matters where one setter touches another's value: loading a
// model also shows it, and "shape" comes later and puts the start shape back.
void ResetSettings() {
    for (const Setting& setting : SettingsTable()) {
        ChangeSetting(setting, StartValue(setting));
    }
}

std::vector<std::string> SettingsArguments() {
    std::vector<std::string> args;
    for (const Setting& setting : SettingsTable()) {
        // Compared in written form and not as numbers, so a difference too small to show in the
        // text adds no argument.
        const std::string now = FormatStoredValue(setting, theScene);
        if (now != FormatStoredValue(setting, StartState(), kStartViews)) {
            // Two entries for each changed setting, for instance "--set" and then
            // "window.scale=auto". They come in table order, so applying them in turn loads a
            // model before the shape is chosen.
            args.push_back("--set");
            args.push_back(setting.name + "=" + now);
        }
    }
    return args;
}
