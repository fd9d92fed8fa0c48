// Orvanel in the browser: the same scene, shader file and settings model as
// the desktop program, drawn into the page's canvas with WebGL 2.
//
// main opens the canvas's context through emscripten's GLFW, prints the
// start-up report and the key guide (on the console and the page), sets the
// fixed state, builds the scene (with the program the first frame draws;
// the other follows in the second) and hands the frame to the browser's loop;
// the page hears when it starts, when the first frame is drawn and when it
// stops, and when no context could be opened.
// Escape stops the loop; the page says so, and can start the program again
// in the same context. F5 and F12 are the page's to carry out, since the
// shader file's text is its editor's and a picture is saved as a download:
// the frame tells the page when either is asked for. With the probe on, the
// frame explains it as the desktop's loop does, after the scene and before a
// picture is taken. The functions below main are what the page's scripts
// call: the settings table for the lil-gui panel, a value read or set by its
// text, the address's pairs, the state's arguments for a link, a new shader
// text from the editor through the live-shader reload, the key table and a
// key by its name (the page's buttons), the change count, the probe's
// block, the lessons, and the start again;
// web/bridge.js names each of them once, with what it takes and gives. A
// text comes as its UTF-8 bytes in the heap and their count, whatever it
// holds (a NUL too) and however long it is.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "lab/Bindings.h"
#include "app/Callbacks.h"
#include "lab/Explain.h"
#include "lab/Lab.h"
#include "lab/NumberText.h"
#include "messages/Messages.h"
#include "lab/Presets.h"
#include "scene/Scene.h"
#include "lab/Settings.h"
#include "app/Shell.h"

// What the page hears from the program, by the name of the page's hook
// (Module.orvanelStarted for "Started"), if it has one: the loop's start,
// first frame and end ("Started", "FirstFrame", "Stopped"); no WebGL 2
// context for the canvas ("NoContext"); F5, for the page to apply its
// editor's text, which is the shader file's ("Reload"); and F12, just after
// the scene is drawn, while the canvas still holds the frame, for the page
// to take its pixels before the browser shows and clears it ("SavePicture").
EM_JS(void, TellPage, (const char* event), {
    const hook = Module['orvanel' + UTF8ToString(event)];
    if (hook) hook();
});

namespace {

GLFWwindow* window = nullptr;
bool drawnOnce = false;
bool stopped = false;  // by Escape, until the page starts the program again
// The text an exported function hands the page, alive until the next call:
// the page's bridge (web/bridge.js) copies it out before it calls again.
std::string reply;

// F12's picture is the page's to take, from the canvas as the scene left it.
void AskPageToSavePicture() {
    if (theLab.screenshotRequested) {
        theLab.screenshotRequested = false;
        TellPage("SavePicture");
    }
}

void Frame() {
    if (glfwWindowShouldClose(window)) {
        emscripten_cancel_main_loop();
        TeardownScene();
        stopped = true;
        TellPage("Stopped");
        return;
    }
    // The program the first frame did not need, built in the frame after it
    // (a switch to it before then builds it at once).
    if (drawnOnce) {
        BuildWaitingProgram();
    }
    if (theLab.reloadRequested) {
        theLab.reloadRequested = false;
        TellPage("Reload");
    }
    DrawFrame(window, AskPageToSavePicture);
    if (!drawnOnce) {
        drawnOnce = true;
        TellPage("FirstFrame");
    }
}

// A JSON string of any text: quotes, backslashes and control characters
// escaped (a compiler's log holds line feeds).
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A setting's words as the items of a JSON array.
std::string Words(const Setting& setting) {
    std::string words;
    for (const char* word : setting.words) {
        words += (words.empty() ? "" : ",") + Quoted(word);
    }
    return words;
}

// One pair of the page's, read and checked: "preset" names a lesson, which
// *start keeps (the last one read), any other name a setting, whose
// assignment it adds. "" when the pair reads, else why not.
std::string ReadPagePair(std::string_view name, std::string_view value, StartSettings* start) {
    if (name == "preset") {
        const Preset* preset = FindPreset(value);
        if (preset == nullptr) {
            return "unknown preset (the presets: " + PresetNames() + ")";
        }
        start->preset = preset;
        return "";
    }
    if (FindSetting(name) == nullptr) {
        return "unknown setting";
    }
    // A setting's name holds no "=": the pair splits where it was joined.
    Assignment assignment;
    std::string error;
    if (!ParseAssignment(std::string(name) + "=" + std::string(value), &assignment, &error)) {
        return error;
    }
    start->assignments.push_back(assignment);
    return "";
}

}  // namespace

int main() {
    if (!glfwInit()) {
        ReportOutput("Failed to create GLFW window!\n");
        return -1;
    }
    window = glfwCreateWindow(kStartWindowWidth, kStartWindowHeight, "Orvanel", nullptr, nullptr);
    if (window == nullptr) {
        ReportOutput("Failed to create GLFW window!\n");
        TellPage("NoContext");
        return -1;
    }
    glfwMakeContextCurrent(window);
    if (!InitializeGlew()) {
        ReportOutput("Failed to initialize GLEW!.\n");
        return -1;
    }
    // The first frame sooner: the scene starts with the one program it draws.
    theProgramStart.startWithSelectedProgram = true;
    StartProgram(window);
    TellPage("Started");
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

extern "C" {

// The settings table as JSON: name, label, section, type, min, max,
// logarithmic, words, count, light (-1, or 0 to phMaxLights - 1), start, each setting
// once, in table order.
EMSCRIPTEN_KEEPALIVE const char* orvanel_settings() {
    reply = "[";
    for (const Setting& s : SettingsTable()) {
        if (reply.size() > 1) {
            reply += ",";
        }
        reply += "{\"name\":" + Quoted(s.name) + ",\"label\":" + Quoted(s.label) + ",\"section\":" +
                 Quoted(s.section) + ",\"type\":" + Quoted(SettingTypeName(s.type)) +
                 ",\"min\":" + ShortestText(s.min) + ",\"max\":" + ShortestText(s.max) +
                 ",\"logarithmic\":" + (s.logarithmic ? "true" : "false") + ",\"words\":[" +
                 Words(s) + "],\"count\":" + std::to_string(s.Count()) +
                 ",\"light\":" + std::to_string(s.light) +
                 ",\"start\":" + Quoted(FormatSettingValue(s, StartValue(s))) + "}";
    }
    reply += "]";
    return reply.c_str();
}

// The setting's current value as a link and the desktop's command line
// write it, each number the shortest text that --set stores back as that
// value (a typed 25 reads back as 25); "" for an unknown name.
EMSCRIPTEN_KEEPALIVE const char* orvanel_get(const char* name, int nameLength) {
    const Setting* s = FindSetting(std::string_view(name, nameLength));
    reply = s == nullptr ? "" : FormatStoredValue(*s, theScene);
    return reply.c_str();
}

// Sets the named setting to the value as --set NAME=VALUE does, or starts
// the lesson that "preset" names as a chosen lesson starts (every setting
// back to its start, then the lesson's): "" when it took, else why not. The
// name is the whole of the name, "=" and all, and is not repeated in the
// answer (the page echoes the pair it left out).
EMSCRIPTEN_KEEPALIVE const char* orvanel_set(const char* name, int nameLength, const char* value,
                                             int valueLength) {
    StartSettings start;
    reply = ReadPagePair(std::string_view(name, nameLength), std::string_view(value, valueLength), &start);
    std::string error;
    if (reply.empty() && !ApplyStartSettings(start, &error)) {
        reply = error;
    }
    return reply.c_str();
}

// Applies the NAME=VALUE pairs of the page's address as the command line's
// --preset and --set are applied: a lesson's pairs before every other pair,
// wherever ?preset= stands (the lab's one rule), a bad pair left out. The
// text holds each pair's name and value on lines of their own, one pair
// after another (the page leaves out the pairs with a control character,
// a line feed among them); a last name without its value is left out. The
// answer is a JSON array of what orvanel_set would answer for each pair, in
// the order given.
EMSCRIPTEN_KEEPALIVE const char* orvanel_apply_address(const char* text, int length) {
    const std::string_view pairs(text, static_cast<std::size_t>(length));
    StartSettings start;
    std::vector<std::string> answers;
    for (std::size_t at = 0; !pairs.empty() && at <= pairs.size();) {
        const std::size_t nameEnd = pairs.find('\n', at);
        if (nameEnd == std::string_view::npos) {
            break;
        }
        const std::size_t valueEnd = std::min(pairs.find('\n', nameEnd + 1), pairs.size());
        answers.push_back(
            ReadPagePair(pairs.substr(at, nameEnd - at), pairs.substr(nameEnd + 1, valueEnd - nameEnd - 1), &start));
        at = valueEnd + 1;
    }
    std::string error;
    if (!ApplyStartSettings(start, &error)) {
        answers.assign(answers.size(), error);
    }
    reply = "[";
    for (const std::string& answer : answers) {
        reply += (reply.size() > 1 ? "," : "") + Quoted(answer);
    }
    reply += "]";
    return reply.c_str();
}

// The NAME=VALUE pairs of every value that differs from its start value,
// joined by "&": the query of a link to the current state.
EMSCRIPTEN_KEEPALIVE const char* orvanel_query() {
    reply.clear();
    for (const std::string& arg : SettingsArguments()) {
        if (arg == "--set") {
            continue;
        }
        reply += (reply.empty() ? "" : "&") + arg;
    }
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void orvanel_reset() { ResetSettings(); }

// Moves on whenever something the panel shows may have changed (a setting,
// by the page, a key or a lesson; the probe's block): the page reads it
// once a frame and refreshes its panel only when it moved.
EMSCRIPTEN_KEEPALIVE unsigned orvanel_version() { return theLab.version; }

// Writes the text over the shader file and reloads it, as an edit of the
// file does on the desktop, and says how it went as JSON: ok, the reload's
// messages as they also went to the console, and its compiler errors at the
// file's lines ("DurEdodu.glsl:187: error: ..."). When ok is false, the old
// shaders draw on. A text longer than the shader file may be is refused by
// the reload's own size check. A text with a NUL is not applied: WebGL
// takes a shader's text only up to its first NUL, and would compile what
// comes before it as if it were all.
EMSCRIPTEN_KEEPALIVE const char* orvanel_apply_shader(const char* text, int length) {
    MessageCollector messages;
    bool ok = false;
    const char* nul = static_cast<const char*>(std::memchr(text, '\0', static_cast<std::size_t>(length)));
    if (nul != nullptr) {
        const long line = 1 + static_cast<long>(std::count(text, nul, '\n'));
        ReportFileLine(theScene.shaderFile + ":" + std::to_string(line) +
                       ": error: a NUL character, where WebGL would end the shader's text");
        ReportMessage("Orvanel: the text holds a NUL character on line " + std::to_string(line) +
                      "; not applied, still drawing with the shaders loaded before.\n");
    } else {
        std::ofstream(theScene.shaderFile, std::ios::binary | std::ios::trunc)
            .write(text, static_cast<std::streamsize>(length));
        ok = ReloadShadersOrKeep();
    }
    reply = std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"messages\":" + Quoted(messages.Messages()) +
            ",\"fileLines\":[";
    for (std::size_t i = 0; i < messages.FileLines().size(); i++) {
        reply += (i == 0 ? "" : ",") + Quoted(messages.FileLines()[i]);
    }
    reply += "]}";
    return reply.c_str();
}

// The probe's block as the desktop prints it, one line after another, as
// last made: when the probe was placed or the paused state changed, each
// time moving orvanel_version. It is left as it was while the probe is off.
EMSCRIPTEN_KEEPALIVE const char* orvanel_probe_block() {
    reply.clear();
    for (const std::string& line : ProbeLines()) {
        reply += line + "\n";
    }
    return reply.c_str();
}

// The lessons as JSON, in the order the views list them: each one's name,
// as ?preset= takes it, and its caption.
EMSCRIPTEN_KEEPALIVE const char* orvanel_presets() {
    reply = "[";
    for (const Preset& preset : Presets()) {
        reply += (reply.size() > 1 ? "," : "") + std::string("{\"name\":") + Quoted(preset.name) +
                 ",\"caption\":" + Quoted(preset.caption) + "}";
    }
    reply += "]";
    return reply.c_str();
}

// The shader file's name, as the program reads it.
EMSCRIPTEN_KEEPALIVE const char* orvanel_shader_file() { return theScene.shaderFile.c_str(); }

// The key table as JSON, in its order: each key's name ("A", "F1",
// "Escape"), its action's word ("toggle", "mesh", "panel", "reload",
// "picture", "quit") and what it does ("specular light"), from which the
// page makes its key buttons.
EMSCRIPTEN_KEEPALIVE const char* orvanel_keys() {
    reply = "[";
    for (const KeyBinding& binding : KeyBindings()) {
        reply += (reply.size() > 1 ? "," : "") + std::string("{\"name\":") + Quoted(binding.name) +
                 ",\"action\":" + Quoted(KeyActionWord(binding.action)) + ",\"label\":" + Quoted(binding.label) +
                 "}";
    }
    reply += "]";
    return reply.c_str();
}

// Presses the named key ("S", "F12") as the keyboard does on the canvas: ""
// when it is one of the key table's, else why not.
EMSCRIPTEN_KEEPALIVE const char* orvanel_press_key(const char* name, int nameLength) {
    const KeyBinding* binding = FindKeyBindingByName(std::string_view(name, nameLength));
    reply = binding == nullptr ? "unknown key" : "";
    if (binding != nullptr) {
        KeyCallback(window, binding->key, 0, GLFW_PRESS, 0);
    }
    return reply.c_str();
}

// After Escape, the program from its start again in the same context, as a
// new run: the scene built anew from the shader file (the editor's last
// applied text) with every setting at its start value, no request pending,
// the viewport of the canvas's size now and the loop running; the page then
// applies its address again. Nothing while the program runs.
EMSCRIPTEN_KEEPALIVE void orvanel_start_again() {
    if (!stopped) {
        return;
    }
    stopped = false;
    drawnOnce = false;
    glfwSetWindowShouldClose(window, 0);
    theLab = LabState{};
    // The fixed state after the scene: its wireframe follows the start values.
    StartScene(window);
    SetFixedGlState();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // extern "C"
