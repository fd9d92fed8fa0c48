// What the page's scripts call, each bound by embind under the name the page
// calls it by (Module.orvanel_settings): the settings table for the lil-gui
// panel, a value read or set by its text, the address's pairs, the state's
// arguments for a link, a new shader text from the editor through the
// live-shader reload, the key table and a key by its name (the page's
// buttons), the change count, the probe's block and its value at a pixel,
// the lessons, and the start again. A text comes and goes as a JavaScript
// string, whatever it holds (a NUL too) and however long it is; a table goes
// as JavaScript objects, which the page reads as they are.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Callbacks.h"
#include "app/PointerGestures.h"
#include "app/Shell.h"
#include "lab/Bindings.h"
#include "lab/Explain.h"
#include "lab/Lab.h"
#include "lab/PageText.h"
#include "lab/Presets.h"
#include "lab/Settings.h"
#include "messages/Messages.h"
#include "scene/Compare.h"
#include "scene/Framing.h"
#include "scene/Scene.h"
#include "web/PageLoop.h"

using emscripten::val;

namespace {

// A text as a JavaScript string, read as UTF-8 (val's own const char*
// constructor reads Latin-1, which would garble a label's "×").
val Text(const std::string& text) { return val(text); }

// The items as a JavaScript array.
template <typename Items, typename Make>
val ArrayOf(const Items& items, Make make) {
    val array = val::array();
    unsigned at = 0;
    for (const auto& item : items) {
        array.set(at++, make(item));
    }
    return array;
}

// The settings table: name, label, section, help, type, min, max, logarithmic,
// words, count, light (-1, or 0 to phMaxLights - 1), start, each setting
// once, in table order.
val Settings() {
    return ArrayOf(SettingsTable(), [](const Setting& s) {
        val setting = val::object();
        setting.set("name", Text(s.name));
        setting.set("label", Text(s.label));
        setting.set("section", Text(s.section));
        setting.set("help", Text(s.help));
        setting.set("type", Text(SettingTypeName(s.type)));
        setting.set("min", s.min);
        setting.set("max", s.max);
        setting.set("logarithmic", s.logarithmic);
        setting.set("words", ArrayOf(s.words, [](const char* word) { return Text(word); }));
        setting.set("count", s.Count());
        setting.set("light", s.light);
        setting.set("start", Text(FormatSettingValue(s, StartValue(s))));
        return setting;
    });
}

// A value read or set by its text, the address's pairs and the link's
// query, as lab/PageText.h reads and writes them.
std::string Get(const std::string& name) { return PageGet(name); }

std::string Set(const std::string& name, const std::string& value) { return PageSet(name, value); }

val ApplyAddress(const std::string& text) { return ArrayOf(ApplyPageAddress(text), Text); }

std::string Query() { return PageQuery(); }

void Reset() { ResetToStart(); }

// The lesson chosen (by ?preset=, the list or the desktop's rule), "" for
// none: the page's list and caption follow it.
std::string Lesson() {
    const Preset* chosen = ChosenLesson();
    return chosen == nullptr ? "" : chosen->name;
}

// Moves on whenever something the panel shows may have changed (a setting,
// by the page, a key or a lesson; the probe's block): the page reads it
// once a frame and refreshes its panel only when it moved.
unsigned Version() { return theLab.version; }

// What a reload says goes only to the call that made it: the page's
// console would take it line by line (80 000 lines of errors took seconds),
// and the page shows it and hands it to its console at once.
class QuietSink {
public:
    QuietSink() : previous_(SetMessageSink({[](void*, MessageKind, std::string_view) {}, nullptr})) {}
    ~QuietSink() { SetMessageSink(previous_); }
    QuietSink(const QuietSink&) = delete;
    QuietSink& operator=(const QuietSink&) = delete;

private:
    MessageSink previous_;
};

// Writes the text over the shader file and reloads it, as an edit of the
// file does on the desktop, and says how it went: ok, the reload's messages,
// and its compiler errors at the file's lines ("DurEdodu.glsl:187: error:
// ...", the first kFileLinesSent of them, and how many there were). When
// ok is false, the old shaders
// draw on. A text longer than the shader file may be is refused by the
// reload's own size check. A text with a NUL is not applied: WebGL takes a
// shader's text only up to its first NUL, and would compile what comes
// before it as if it were all.
constexpr std::size_t kFileLinesSent = 5000;
val ApplyShader(const std::string& text) {
    const QuietSink quiet;  // before the collector, which passes what it hears on to it
    MessageCollector messages;
    bool ok = false;
    const long line = FirstNulLine(text);
    if (line > 0) {
        ReportFileLine(theScene.shaderFile + ":" + std::to_string(line) +
                       ": error: a NUL character, where WebGL would end the shader's text");
        ReportMessage("Orvanel: the text holds a NUL character on line " + std::to_string(line) +
                      "; not applied, still drawing with the shaders loaded before.\n");
    } else {
        std::ofstream(theScene.shaderFile, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        ok = ReloadShadersOrKeep();
    }
    val result = val::object();
    result.set("ok", ok);
    result.set("messages", Text(messages.Messages()));
    // The page lists and marks the first of them only: the rest stays here
    // (with 80 000 errors in both programs, the lines' copies alone took a
    // tenth of a second), counted.
    const std::vector<std::string>& fileLines = messages.FileLines();
    const std::size_t sent = std::min(fileLines.size(), kFileLinesSent);
    result.set("fileLines", ArrayOf(std::vector<std::string>(fileLines.begin(), fileLines.begin() + sent), Text));
    result.set("fileLineCount", static_cast<double>(fileLines.size()));
    return result;
}

// The probe's block as the desktop prints it, one line after another, as
// last made: when the probe was placed or the paused state changed, each
// time moving the change count. It is left as it was while the probe is off.
std::string ProbeBlockText() {
    std::string block;
    for (const std::string& line : ProbeLines()) {
        block += line + "\n";
    }
    return block;
}

// The probe's value for a pixel of the canvas's drawing buffer, origin top
// left: the point of the scene its centre shows, as a link carries it, so
// that the link lands on the same point at any size and pixel ratio.
std::string ProbeValueAt(int x, int y, int width, int height) {
    SettingValue value;
    value.v[0] = kPointInScene;
    PixelToPlane(x, y, width, height, &value.v[1], &value.v[2]);
    return FormatSettingValue(*FindSetting("probe"), value);
}

// The divider's column in the canvas's drawing buffer, which the scene
// fills, as the frame draws it.
int DividerColumnIn(int width, int height) { return DividerColumn(theComparison, 0, width, height); }

// The divider's value for a column of the drawing buffer it is dragged to:
// the point of the scene it stands on, as a link carries it, so that the
// link lands on the same point at any size and pixel ratio.
std::string DividerValueAt(int x, int width, int height) {
    SettingValue value;
    value.v[0] = DividerPlaneX(x, width, height);
    value.v[1] = kPointInScene;
    return FormatSettingValue(*FindSetting("compare.at"), value);
}

// The lessons, in the order the views list them: each one's name, as
// ?preset= takes it, and its caption.
val Lessons() {
    return ArrayOf(Presets(), [](const Preset& preset) {
        val lesson = val::object();
        lesson.set("name", Text(preset.name));
        lesson.set("caption", Text(preset.caption));
        return lesson;
    });
}

// The shader file's name, as the program reads it.
std::string ShaderFile() { return theScene.shaderFile; }

// The key table, in its order: each key's name ("A", "F1", "Escape"), its
// action's word ("toggle", "mesh", "panel", "reload", "picture", "quit")
// and what it does ("specular light"), from which the page makes its key
// buttons.
val Keys() {
    return ArrayOf(KeyBindings(), [](const KeyBinding& binding) {
        val key = val::object();
        key.set("name", Text(binding.name));
        key.set("action", Text(KeyActionWord(binding.action)));
        key.set("label", Text(binding.label));
        return key;
    });
}

// Presses the named key ("S", "F12") as the keyboard does on the canvas: ""
// when it is one of the key table's, else why not.
std::string PressKey(const std::string& name) {
    const KeyBinding* binding = FindKeyBindingByName(name);
    if (binding == nullptr) {
        return "unknown key";
    }
    PressKeyBinding(PageWindow(), *binding);
    return "";
}

// The pointer's gestures on the orbit, the desktop's own: the page hands
// them its pointer's place in the drawing buffer's pixels (origin top left)
// and the buffer's size. A press names its button (0 left, 1 right; a touch
// is a left press, two fingers a right one at their middle). The page takes
// a click itself, since its probe waits for its Explain folder: a release
// here is never a click, and a double-click comes as an event of its own.
PointerAt At(double x, double y, int width, int height) {
    PointerAt at;
    at.x = x;
    at.y = y;
    at.width = width;
    at.height = height;
    return at;
}

void GesturePressAt(int button, bool shift, double x, double y, int width, int height) {
    GesturePress(button == 0 ? PointerButton::kLeft : button == 1 ? PointerButton::kRight : PointerButton::kOther,
                 shift, At(x, y, width, height));
}

void GestureMoveTo(double x, double y, int width, int height) { GestureMove(At(x, y, width, height)); }

// Whether the gesture it ends was a drag, whose click the page then drops.
bool GestureReleaseAt(double x, double y, int width, int height) {
    GestureMove(At(x, y, width, height));
    const bool dragged = GestureDragging();
    GestureRelease(PointerButton::kOther, At(x, y, width, height));
    return dragged;
}

void GestureScrollAt(double steps, double x, double y, int width, int height) {
    GestureScroll(steps, At(x, y, width, height));
}

void GesturePinchAt(double spreadRatio, double x, double y, int width, int height) {
    GesturePinch(spreadRatio, At(x, y, width, height));
}

void GestureReturnAt(double x, double y, int width, int height) { GestureReturnToStart(At(x, y, width, height)); }

}  // namespace

EMSCRIPTEN_BINDINGS(orvanel_page) {
    emscripten::function("orvanel_settings", &Settings);
    emscripten::function("orvanel_get", &Get);
    emscripten::function("orvanel_set", &Set);
    emscripten::function("orvanel_apply_address", &ApplyAddress);
    emscripten::function("orvanel_query", &Query);
    emscripten::function("orvanel_reset", &Reset);
    emscripten::function("orvanel_version", &Version);
    emscripten::function("orvanel_apply_shader", &ApplyShader);
    emscripten::function("orvanel_probe_block", &ProbeBlockText);
    emscripten::function("orvanel_probe_value_at", &ProbeValueAt);
    emscripten::function("orvanel_divider_column", &DividerColumnIn);
    emscripten::function("orvanel_divider_value_at", &DividerValueAt);
    emscripten::function("orvanel_presets", &Lessons);
    emscripten::function("orvanel_lesson", &Lesson);
    emscripten::function("orvanel_shader_file", &ShaderFile);
    emscripten::function("orvanel_keys", &Keys);
    emscripten::function("orvanel_press_key", &PressKey);
    emscripten::function("orvanel_start_again", &StartAgain);
    emscripten::function("orvanel_gesture_press", &GesturePressAt);
    emscripten::function("orvanel_gesture_move", &GestureMoveTo);
    emscripten::function("orvanel_gesture_release", &GestureReleaseAt);
    emscripten::function("orvanel_gesture_scroll", &GestureScrollAt);
    emscripten::function("orvanel_gesture_pinch", &GesturePinchAt);
    emscripten::function("orvanel_gesture_return", &GestureReturnAt);
}
