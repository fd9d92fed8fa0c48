#include "lab/Presets.h"

#include "lab/Lab.h"

namespace {

const Preset* chosenLesson = nullptr;

}  // namespace

const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets = {
        // A comparison halves one sphere, so that both sides show the same
        // one. The divider stands on a point of the scene, the x of the red
        // sphere's highlight (the middle of its white pixels in the state
        // shown), so that any window and the panel's sidebar frame it there.
        {"gouraud-vs-phong",
         "Gouraud beside Phong on a coarse mesh, lit by a spot, the divider through the red sphere: per "
         "vertex, on the left, the spot's bright disc falls between the vertices and is gone; per pixel, on "
         "the right, it shows.",
         {"compare=shading", "compare.at=@2.93", "mesh.slices=8", "mesh.stacks=8", "light1.spot=on",
          "light1.cutoff=25", "angle=0.3", "paused=on"}},
        {"reflection-vs-halfway",
         "The reflection vector beside the halfway vector, the light grazing the spheres, the divider through "
         "the red sphere's highlight: with the same exponent the halfway vector's half, on the right, is wider "
         "and softer.",
         {"compare=halfway", "compare.at=@2.73", "shading=phong", "angle=0.5", "paused=on"}},
        // Only a light from one direction puts every highlight in the same
        // place: a positional light's direction differs from sphere to
        // sphere, and so would the highlights, viewer near or far. The claim
        // is about all six spheres, which a divider would part, so the other
        // viewer is a key away.
        {"local-vs-infinite-viewer",
         "A viewer infinitely far away and a directional light: every sphere shows its highlight in the same "
         "place on it. Press V for a viewer close by: each highlight then moves with the sphere's place in the "
         "view.",
         {"localviewer=off", "light1.directional=on", "shading=phong", "angle=0.5", "paused=on"}},
        {"three-attenuated-lights",
         "Three attenuated lights: each sphere is brightest towards the nearest light, and a light's reach "
         "ends where 1 / (C + L d + Q d\xc2\xb2) has fallen off.",
         {"lights=3", "light1.attenuated=on", "light1.attenuation=0.2,0.1,0.05", "light2.attenuated=on",
          "light2.attenuation=0.2,0.1,0.05", "light3.attenuated=on", "light3.attenuation=0.2,0.1,0.05",
          "shading=phong"}},
        {"directional-light",
         "A directional light: every point gets its light from one direction, so all six spheres are lit on "
         "the same side. Press L for the positional light, whose direction differs from sphere to sphere.",
         {"light1.directional=on", "shading=phong", "angle=0.8", "paused=on"}},
        // The terms alone leave the emissive one on: the ring's spheres emit
        // nothing, and the light's own sphere shows by its emission alone.
        {"ambient-alone",
         "The ambient term alone: a flat colour, the same over each sphere, for light that comes from "
         "everywhere. Press D and S to add the diffuse and specular terms.",
         {"diffuse=off", "specular=off", "paused=on"}},
        {"diffuse-alone",
         "The diffuse term alone: N\xc2\xb7L shades each sphere from bright, facing the light, to black, "
         "where it turns away.",
         {"ambient=off", "specular=off", "shading=phong", "paused=on"}},
        {"specular-alone",
         "The specular term alone: only the highlights, where the reflected light meets the eye. The ring's "
         "exponent, in the panel's Ring section, makes them narrower or wider.",
         {"ambient=off", "diffuse=off", "shading=phong", "paused=on"}},
        // One quad whose four corners all lie outside the spot's cone: per
        // vertex nothing of the pool can show, however large it is.
        {"spot-on-one-quad",
         "A plane of one quad under a spot, Gouraud beside Phong: per vertex, on the left, all four corners lie "
         "outside the spot's cone and the pool of light it casts is gone; per pixel, on the right, it shows "
         "where the cone meets the plane.",
         {"shape=plane", "shape.slices=1", "shape.stacks=1", "light1.spot=on", "light1.cutoff=20",
          "compare=shading", "paused=on"}},
        // On a cube the faces' own normals are what flat drawing gives
        // every triangle, so compare=flat sets the two normals side by side.
        // Lit from below in the picture, the cube is lit alike on both
        // sides of the divider, which halves its lower face.
        {"cube-face-vs-smooth-normals",
         "A cube with smooth corner normals beside its faces' own normals, lit from below: on the left each "
         "corner has the mean of its faces' normals and the shading runs on across the edges; on the right "
         "each face has its own normal and one colour, with sharp edges. cube.smooth=off gives the whole "
         "cube its faces' normals.",
         {"shape=cube", "shape.slices=1", "shape.stacks=1", "cube.smooth=on", "compare=flat",
          "light1.directional=on", "localviewer=off", "shading=phong", "angle=4.7124", "paused=on"}},
        // A directional light, so that the light's direction is one for the
        // whole face and only the direction to the eye can vary over it.
        {"local-viewer-turning",
         "A cube's lit face under a directional light, the orbit camera close by: the local viewer gives each "
         "point its own direction to the eye, so the face shows its highlight as a spot, which slides over it "
         "as the camera turns (drag, or camera.yaw). Press V for the infinite viewer: one direction for every "
         "point, the face one colour, brighter or darker all over as the camera turns.",
         {"shape=cube", "shape.slices=1", "shape.stacks=1", "camera=orbit", "camera.yaw=48", "camera.pitch=42",
          "camera.distance=7", "camera.fov=75", "camera.target=0,0,-1.5", "light1.directional=on",
          "shading=phong", "angle=1.309", "paused=on"}},
        // A directional light and an infinite viewer, so that a face with
        // one normal is one colour exactly.
        {"flat-vs-gouraud-vs-phong",
         "A low-poly sphere of 8 \xc3\x97 6 quads, smooth beside flat: on the right each face has its own "
         "normal and one colour, and the facets show; on the left Gouraud runs the colours on smoothly from "
         "face to face. Press P for Phong on the left, per pixel and as smooth.",
         {"shape=sphere", "shape.slices=8", "shape.stacks=6", "compare=flat", "light1.directional=on",
          "localviewer=off", "angle=1.2", "paused=on"}},
    };
    return presets;
}

// The whole name must match, case included. The result points into the static table, so the caller
// must not delete it.
const Preset* FindPreset(std::string_view name) {
    for (const Preset& preset : Presets()) {
        if (name == preset.name) {
            return &preset;
        }
    }
    return nullptr;
}

std::string PresetNames() {
    std::string names;
    for (const Preset& preset : Presets()) {
        // The separator goes before each name but the first: names is empty only on the first
        // turn, so the text begins "gouraud-vs-phong, reflection-vs-halfway" and has no comma at
        // its end.
        names += (names.empty() ? "" : ", ") + std::string(preset.name);
    }
    return names;
}

bool OrderedAssignments(const StartSettings& start, std::vector<Assignment>* ordered, std::string* error) {
    std::vector<Assignment> all;
    if (start.preset != nullptr) {
        for (const char* pair : start.preset->pairs) {
            Assignment assignment;
            if (!ParseAssignment(pair, &assignment, error)) {
                return false;
            }
            all.push_back(assignment);
        }
    }
    all.insert(all.end(), start.assignments.begin(), start.assignments.end());
    *ordered = all;
    return true;
}

bool ApplyStartSettings(const StartSettings& start, std::string* error) {
    std::vector<Assignment> ordered;
    if (!OrderedAssignments(start, &ordered, error)) {
        return false;
    }
    if (start.preset != nullptr) {
        ResetSettings();
    }
    for (const Assignment& assignment : ordered) {
        ChangeSetting(*assignment.setting, assignment.value);
    }
    if (start.preset != nullptr) {
        ChooseLesson(start.preset);
    }
    return true;
}

bool ApplyPreset(const Preset& preset, std::string* error) {
    StartSettings start;
    start.preset = &preset;
    return ApplyStartSettings(start, error);
}

const Preset* ChosenLesson() { return chosenLesson; }

void ChooseLesson(const Preset* preset) {
    if (preset != chosenLesson) {
        chosenLesson = preset;
        theLab.version++;  // the views' list and caption follow it
    }
}

void ResetToStart() {
    ResetSettings();
    ChooseLesson(nullptr);
}

std::string LessonLine(const Preset& preset) {
    return std::string("Lesson ") + preset.name + ": " + preset.caption + "\n";
}
