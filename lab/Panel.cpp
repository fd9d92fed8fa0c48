// The panel's widgets, made from the settings table: a widget for each
// setting by its type, grouped by its section, the lights' settings under
// one header a light for the lights in use.
//
// The software rasteriser fills and blends every pixel of ImGui's many small
// triangles, which would cost as much as the scene itself. So ImGui draws
// into a texture of its own, and only when its draw data differ from the
// last frame's (a change, a hover, the readout's few refreshes a second);
// every frame then lays that texture over the scene with one quad.
#include "Panel.h"

#include "GlApi.h"
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Lab.h"
#include "Scene.h"
#include "Settings.h"

namespace {

const char* const kSections[] = {"Shading", "Lights", "Motion", "Ring", "Mesh"};
const double kReadoutPeriod = 0.25;  // seconds between two refreshes of the readout

// The panel's pixels from the last time ImGui drew, premultiplied by their
// alpha, and what lays them over the frame.
struct PanelCache {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLint rectLocation = -1;
    int width = 0, height = 0;             // the texture's size: the framebuffer's
    std::vector<unsigned char> signature;  // the draw data it holds
    float rect[4] = {0, 0, 0, 0};          // where the panel lies, in clip coordinates
};

struct PanelState {
    bool created = false;
    bool shown = false;
    PanelCache cache;
    // The frame time: the mean of the last 60 frames' intervals.
    double lastFrame = -1.0;
    double intervals[60] = {};
    int intervalCount = 0;
    int nextInterval = 0;
    // The readout's text, refreshed a few times a second.
    double readoutAt = -1.0;
    std::string readout;
};

PanelState panel;

const char kCompositeVertex[] =
    "#version 330 core\n"
    "uniform vec4 rect;\n"
    "out vec2 uv;\n"
    "void main() {\n"
    "    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
    "    vec2 p = mix(rect.xy, rect.zw, corner);\n"
    "    uv = p * 0.5 + 0.5;\n"
    "    gl_Position = vec4(p, 0.0, 1.0);\n"
    "}\n";
const char kCompositeFragment[] =
    "#version 330 core\n"
    "uniform sampler2D panel;\n"
    "in vec2 uv;\n"
    "out vec4 color;\n"
    "void main() { color = texture(panel, uv); }\n";

GLuint CompileStage(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "Panel: the %s shader of the panel's layer failed:\n%s\n",
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    }
    return shader;
}

void CreateCacheObjects() {
    PanelCache& c = panel.cache;
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, kCompositeVertex);
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, kCompositeFragment);
    c.program = glCreateProgram();
    glAttachShader(c.program, vertex);
    glAttachShader(c.program, fragment);
    glLinkProgram(c.program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    c.rectLocation = glGetUniformLocation(c.program, "rect");
    glGenVertexArrays(1, &c.vertexArray);
    glGenFramebuffers(1, &c.framebuffer);
    glGenTextures(1, &c.texture);
}

void DestroyCacheObjects() {
    PanelCache& c = panel.cache;
    glDeleteTextures(1, &c.texture);
    glDeleteFramebuffers(1, &c.framebuffer);
    glDeleteVertexArrays(1, &c.vertexArray);
    glDeleteProgram(c.program);
    c = PanelCache();
}

// The texture at the framebuffer's size; a new size forgets what it held.
void SizeCache(int width, int height) {
    PanelCache& c = panel.cache;
    if (c.width == width && c.height == height) {
        return;
    }
    c.width = width;
    c.height = height;
    c.signature.clear();
    GLint lastTexture = 0, lastFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &lastFramebuffer);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(lastFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
}

template <typename T>
void Append(std::vector<unsigned char>* bytes, const T* data, size_t count) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), p, p + count * sizeof(T));
}

// Everything ImGui would draw, as bytes: equal bytes, equal pixels.
std::vector<unsigned char> Signature(const ImDrawData* data) {
    std::vector<unsigned char> bytes;
    Append(&bytes, &data->DisplaySize, 1);
    for (int n = 0; n < data->CmdListsCount; n++) {
        const ImDrawList* list = data->CmdLists[n];
        Append(&bytes, list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size));
        Append(&bytes, list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            Append(&bytes, &cmd.ClipRect, 1);
            Append(&bytes, &cmd.TextureId, 1);
            Append(&bytes, &cmd.VtxOffset, 1);
            Append(&bytes, &cmd.IdxOffset, 1);
            Append(&bytes, &cmd.ElemCount, 1);
        }
    }
    return bytes;
}

// Draws ImGui's frame into the texture, and notes where it lies.
void RefreshCache(ImDrawData* data) {
    PanelCache& c = panel.cache;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int n = 0; n < data->CmdListsCount; n++) {
        for (const ImDrawVert& v : data->CmdLists[n]->VtxBuffer) {
            x0 = v.pos.x < x0 ? v.pos.x : x0;
            y0 = v.pos.y < y0 ? v.pos.y : y0;
            x1 = v.pos.x > x1 ? v.pos.x : x1;
            y1 = v.pos.y > y1 ? v.pos.y : y1;
        }
    }
    // ImGui's coordinates run down from the top; clip coordinates up. One
    // pixel more on each side covers antialiased edges.
    const float w = data->DisplaySize.x, h = data->DisplaySize.y;
    c.rect[0] = 2.0f * (x0 - 1.0f) / w - 1.0f;
    c.rect[1] = 1.0f - 2.0f * (y1 + 1.0f) / h;
    c.rect[2] = 2.0f * (x1 + 1.0f) / w - 1.0f;
    c.rect[3] = 1.0f - 2.0f * (y0 - 1.0f) / h;
    GLint lastFramebuffer = 0;
    GLfloat lastClear[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &lastFramebuffer);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, lastClear);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    const GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, clear);
    // Into a cleared target, ImGui's blending leaves colour premultiplied
    // by the alpha it accumulates.
    ImGui_ImplOpenGL3_RenderDrawData(data);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(lastFramebuffer));
}

// One quad over the panel's place, the texture blended as premultiplied.
void Composite() {
    PanelCache& c = panel.cache;
    GLint lastProgram = 0, lastTexture = 0, lastVertexArray = 0, lastPolygonMode[2] = {GL_FILL, GL_FILL};
    GLint lastActiveTexture = 0, lastBlend[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActiveTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);
    glGetIntegerv(GL_POLYGON_MODE, lastPolygonMode);
    glGetIntegerv(GL_BLEND_SRC_RGB, &lastBlend[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &lastBlend[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &lastBlend[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &lastBlend[3]);
    const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUseProgram(c.program);
    glUniform4fv(c.rectLocation, 1, c.rect);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glBindVertexArray(c.vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glActiveTexture(static_cast<GLenum>(lastActiveTexture));
    glUseProgram(static_cast<GLuint>(lastProgram));
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(lastPolygonMode[0]));
    glBlendFuncSeparate(static_cast<GLenum>(lastBlend[0]), static_cast<GLenum>(lastBlend[1]),
                        static_cast<GLenum>(lastBlend[2]), static_cast<GLenum>(lastBlend[3]));
    if (!blend) {
        glDisable(GL_BLEND);
    }
    if (depth) {
        glEnable(GL_DEPTH_TEST);
    }
    if (cull) {
        glEnable(GL_CULL_FACE);
    }
}

void CreatePanel(GLFWwindow* window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the program writes no files of its own
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 0.0f;
    // The backend chains the program's own callbacks: keys still reach it.
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    CreateCacheObjects();
    panel.created = true;
}

void Widget(const Setting& setting) {
    SettingValue value = CurrentValue(setting);
    float f[3] = {static_cast<float>(value.v[0]), static_cast<float>(value.v[1]), static_cast<float>(value.v[2])};
    bool changed = false;
    ImGui::PushID(setting.name.c_str());
    switch (setting.type) {
        case SettingType::kSwitch: {
            bool on = value.v[0] != 0.0;
            changed = ImGui::Checkbox(setting.label, &on);
            value.v[0] = on ? 1.0 : 0.0;
            break;
        }
        case SettingType::kChoice: {
            int k = value.v[0] != 0.0 ? 1 : 0;
            changed = ImGui::RadioButton(setting.words[0], &k, 0);
            ImGui::SameLine();
            changed = ImGui::RadioButton(setting.words[1], &k, 1) || changed;
            value.v[0] = k;
            break;
        }
        case SettingType::kInteger: {
            int k = static_cast<int>(value.v[0]);
            changed = ImGui::SliderInt(setting.label, &k, static_cast<int>(setting.min), static_cast<int>(setting.max));
            value.v[0] = k;
            break;
        }
        case SettingType::kReal:
            changed = ImGui::SliderFloat(setting.label, &f[0], static_cast<float>(setting.min),
                                         static_cast<float>(setting.max), "%.3f",
                                         setting.logarithmic ? ImGuiSliderFlags_Logarithmic : 0);
            value.v[0] = f[0];
            break;
        case SettingType::kColor:
            changed = ImGui::ColorEdit3(setting.label, f, ImGuiColorEditFlags_Float);
            break;
        case SettingType::kTriple:
            changed = ImGui::DragFloat3(setting.label, f, 0.01f, static_cast<float>(setting.min),
                                        static_cast<float>(setting.max), "%.3f");
            break;
    }
    if (setting.type == SettingType::kColor || setting.type == SettingType::kTriple) {
        for (int i = 0; i < 3; i++) {
            value.v[i] = f[i];
        }
    }
    if (changed) {
        ChangeSetting(setting, value);
    }
    ImGui::PopID();
}

void Section(const char* section) {
    if (!ImGui::CollapsingHeader(section)) {
        return;
    }
    for (const Setting& setting : SettingsTable()) {
        if (setting.light < 0 && std::strcmp(setting.section, section) == 0) {
            Widget(setting);
        }
    }
    if (std::strcmp(section, "Lights") != 0) {
        return;
    }
    for (int i = 0; i < theScene.sceneGlobal.NumLights; i++) {
        const std::string title = "Light " + std::to_string(i + 1);
        if (ImGui::TreeNode(title.c_str())) {
            for (const Setting& setting : SettingsTable()) {
                if (setting.light == i) {
                    Widget(setting);
                }
            }
            ImGui::TreePop();
        }
    }
}

void Readout(GLFWwindow* window) {
    const double now = glfwGetTime();
    if (panel.lastFrame >= 0.0) {
        panel.intervals[panel.nextInterval] = now - panel.lastFrame;
        panel.nextInterval = (panel.nextInterval + 1) % 60;
        panel.intervalCount = panel.intervalCount < 60 ? panel.intervalCount + 1 : 60;
    }
    panel.lastFrame = now;
    if (panel.readoutAt < 0.0 || now - panel.readoutAt >= kReadoutPeriod) {
        double sum = 0.0;
        for (int i = 0; i < panel.intervalCount; i++) {
            sum += panel.intervals[i];
        }
        int width = 0, height = 0;
        glfwGetWindowSize(window, &width, &height);
        char text[256];
        std::snprintf(text, sizeof text, "Frame %.2f ms\n%s\nWindow %d x %d, light at %.3f rad",
                      panel.intervalCount > 0 ? 1000.0 * sum / panel.intervalCount : 0.0,
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height,
                      theScene.lightAngle);
        panel.readout = text;
        panel.readoutAt = now;
    }
    ImGui::TextUnformatted(panel.readout.c_str());
}

// The shaders' state: when they were loaded, or the first lines of the
// last reload's errors in red; and the button that reloads them (as F5).
void ShaderStatus() {
    if (theLab.shaderStatusIsError) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.3f, 1.0f));
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24.0f);  // a long log must not widen the panel
        ImGui::TextUnformatted(theLab.shaderStatus.c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    } else {
        ImGui::TextUnformatted(theLab.shaderStatus.c_str());
    }
    if (ImGui::Button("Reload shaders (F5)")) {
        theLab.reloadRequested = true;  // before the next frame
    }
}

void Buttons(GLFWwindow* window) {
    if (ImGui::Button("Save picture")) {
        theLab.screenshotRequested = true;  // the next frame, without the panel
    }
    ImGui::SameLine();
    if (ImGui::Button("Reset")) {
        ResetSettings();
    }
    ImGui::SameLine();
    if (ImGui::Button("Copy command line")) {
        RunShape shape;
        glfwGetWindowSize(window, &shape.width, &shape.height);
        shape.shaderFile = theScene.shaderFile;
        shape.panel = panel.shown;
        const std::string line = CommandLineFor(shape);
        glfwSetClipboardString(window, line.c_str());
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

}  // namespace

void TogglePanel(GLFWwindow* window) {
    if (!panel.created) {
        CreatePanel(window);
    }
    panel.shown = !panel.shown;
    panel.cache.signature.clear();
    panel.lastFrame = -1.0;
    panel.intervalCount = 0;
    panel.readoutAt = -1.0;
}

bool PanelShown() { return panel.shown; }

// ImGui's WantCaptureKeyboard is worked out when a frame begins, so right
// after a field's editing ends it still says the keys are ImGui's until the
// next frame; whether an item is active says it as of now.
bool PanelWantsKeyboard() { return panel.shown && ImGui::IsAnyItemActive(); }

void DrawPanel(GLFWwindow* window) {
    if (!panel.shown) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
    ImGui::Begin("Lighting lab (F1 hides it)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    for (const char* section : kSections) {
        Section(section);
    }
    Readout(window);
    Buttons(window);
    ShaderStatus();
    ImGui::End();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    if (width <= 0 || height <= 0) {
        return;
    }
    SizeCache(width, height);
    std::vector<unsigned char> signature = Signature(data);
    if (signature != panel.cache.signature) {
        RefreshCache(data);
        panel.cache.signature.swap(signature);
    }
    Composite();
}

void DestroyPanel() {
    if (!panel.created) {
        return;
    }
    DestroyCacheObjects();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    panel = PanelState();
}
