// What the panel reads out: the frame time and the renderer, the shaders'
// state, and the last thing the program said, which it hears through the
// message sink (messages/Messages.h) while the panel exists.
#include "lab/PanelParts.h"

#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "lab/Lab.h"
#include "messages/Messages.h"
#include "scene/Scene.h"

namespace {

const double kReadoutPeriod = 0.25;  // seconds between two refreshes of the readout

struct ReadoutState {
    // The frame time: the mean of the last 60 frames' intervals.
    double lastFrame = -1.0;
    double intervals[60] = {};
    int intervalCount = 0;
    int nextInterval = 0;
    // The readout's text, refreshed a few times a second.
    double readoutAt = -1.0;
    std::string text;
    // The last thing the program said while the panel was there: a failure
    // (in red) or a note of one line. A longer note is the probe's block,
    // which the panel shows in its own table.
    std::string said;
    bool saidIsError = false;
    MessageSink heardBefore;  // the sink the panel's listening replaced
};

ReadoutState readout;

// At most this many lines of what was said stand in the panel: a
// compiler's log can run to thousands.
const int kSaidLines = 4;

void Hear(void* /*user*/, MessageKind kind, std::string_view text) {
    const std::size_t feed = text.find('\n');
    const bool oneLine = feed == std::string_view::npos || feed + 1 == text.size();
    if (kind == MessageKind::kMessage || (kind == MessageKind::kNote && oneLine)) {
        readout.said = std::string(FirstLines(text, kSaidLines));
        readout.saidIsError = kind == MessageKind::kMessage;
        theLab.version++;
    }
    ReportTo(readout.heardBefore, kind, text);
}

// A status line, wrapped, as a long log or command line must not widen the
// panel; what went wrong in red.
void StatusText(const std::string& text, bool error) {
    if (error) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.35f, 0.3f, 1.0f));
    }
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 24.0f);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    if (error) {
        ImGui::PopStyleColor();
    }
}

}  // namespace

// The frame time is the loop's while the light runs. A paused program draws
// only when something may have changed, and the time between two such
// frames is no frame time: it keeps what it last read, and the text stands
// still.
void MeasureFrame(double now) {
    if (!theScene.runAnimation) {
        readout.lastFrame = -1.0;
    } else {
        if (readout.lastFrame >= 0.0) {
            readout.intervals[readout.nextInterval] = now - readout.lastFrame;
            readout.nextInterval = (readout.nextInterval + 1) % 60;
            readout.intervalCount = readout.intervalCount < 60 ? readout.intervalCount + 1 : 60;
        }
        readout.lastFrame = now;
    }
}

bool ReadoutDue(double now) { return readout.readoutAt < 0.0 || now - readout.readoutAt >= kReadoutPeriod; }

void Readout(GLFWwindow* window) {
    const double now = glfwGetTime();
    if (ReadoutDue(now)) {
        double sum = 0.0;
        for (int i = 0; i < readout.intervalCount; i++) {
            sum += readout.intervals[i];
        }
        int width = 0, height = 0;
        glfwGetWindowSize(window, &width, &height);
        char text[256];
        std::snprintf(text, sizeof text, "Frame %.2f ms\n%s\nWindow %d x %d, light at %.3f rad",
                      readout.intervalCount > 0 ? 1000.0 * sum / readout.intervalCount : 0.0,
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)), width, height,
                      theScene.lightAngle);
        readout.text = text;
        readout.readoutAt = now;
    }
    ImGui::TextUnformatted(readout.text.c_str());
}

// The shaders' state: when they were loaded, or the first lines of the
// last reload's errors in red; and the button that reloads them (as F5).
void ShaderStatus() {
    StatusText(theLab.shaderStatus, theLab.shaderStatusIsError);
    if (ImGui::Button("Reload shaders (F5)")) {
        theLab.reloadRequested = true;  // before the next frame
    }
}

// What the program said last, under everything else, so that a line that
// comes and goes moves no control.
void LastSaid() {
    if (!readout.said.empty()) {
        StatusText(readout.said, readout.saidIsError);
    }
}

void RestartReadout() {
    readout.lastFrame = -1.0;
    readout.intervalCount = 0;
    readout.readoutAt = -1.0;
}

void ListenToMessages() { readout.heardBefore = SetMessageSink(MessageSink{&Hear, nullptr}); }

void StopListening() {
    SetMessageSink(readout.heardBefore);
    readout = ReadoutState();
}
