// What the pointer does to the scene beside the panel: a press on a
// comparison's divider drags it, and any other click on the scene places
// the probe. ImGui tells where the pointer is and whether the panel's
// window holds it.
#include "lab/PanelParts.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cmath>

#include "lab/Explain.h"
#include "lab/Lab.h"
#include "lab/Panel.h"
#include "lab/Settings.h"
#include "scene/Scene.h"

namespace {

// ImGui's GLFW backend keeps a press it heard while no frame was built
// and hands it to the next frame, with the pointer where it is then: a
// click made while the panel was hidden would come back at the next F1,
// wherever the pointer stands. The first frame after the panel is shown
// takes the buttons as they are, not as they were pressed.
bool pressesHeldBack = false;

// With a comparison on, the divider can be dragged: a press within 4 pixels
// of it takes it (and places no probe), and the pointer moves it until the
// button comes up. True while the pointer is the divider's. The scene, and
// so the divider's range, lies right of the sidebar; the divider is stored
// on the point of the scene under the pointer, so that it stays there when
// F1 frames the scene in the whole window again.
bool DragDivider(int width, int height) {
    const ImGuiIO& io = ImGui::GetIO();
    const int left = PanelSidebarWidth(width);
    const float x = io.MousePos.x * io.DisplayFramebufferScale.x;
    if (!Comparing(theComparison) || width - left <= 0) {
        theComparison.dividerHeld = false;
        return false;
    }
    if (!theComparison.dividerHeld) {
        const float split = static_cast<float>(DividerColumn(theComparison, left, width - left, height));
        if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) || io.WantCaptureMouse ||
            std::fabs(x - split) > 4.0f * io.DisplayFramebufferScale.x) {
            return false;
        }
        theComparison.dividerHeld = true;
        return true;
    }
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        theComparison.dividerHeld = false;
        return true;
    }
    const Setting* at = FindSetting("compare.at");
    if (at != nullptr) {
        SettingValue value;
        value.v[0] = DividerPlaneX(static_cast<int>(std::floor(x)) - left, width - left, height);
        value.v[1] = kPointInScene;
        ChangeSetting(*at, value);
    }
    return true;
}

// A click on the scene, not on the panel, places the probe on the point
// of the scene under it, as the part right of the sidebar frames it: the
// same point stays probed when F1 frames the scene in the whole window
// again, when the window is resized, and in a copied line run elsewhere.
// With the orbit camera a left drag turns the view, and only a release
// without motion is a click: the pointer's gestures, which see every
// event in its order (ImGui may see a press and its release in one
// frame), tell the two apart and place the probe themselves.
void PlaceProbeOnClick(int width, int height) {
    const ImGuiIO& io = ImGui::GetIO();
    const int side = PanelSidebarWidth(width);
    const int x = static_cast<int>(io.MousePos.x * io.DisplayFramebufferScale.x);
    const int y = static_cast<int>(io.MousePos.y * io.DisplayFramebufferScale.y);
    if (theScene.camera.kind != CameraKind::kTop || !ImGui::IsMouseClicked(ImGuiMouseButton_Left) ||
        io.WantCaptureMouse || x < side || y < 0) {
        return;
    }
    PlaceProbeOnScene(x, y, side, width, height);
}

}  // namespace

void ForgetHiddenClicks() { pressesHeldBack = true; }

void DropHiddenPresses(GLFWwindow* window) {
    if (!pressesHeldBack) {
        return;
    }
    pressesHeldBack = false;
    ImGuiIO& io = ImGui::GetIO();
    for (int i = 0; i < IM_ARRAYSIZE(io.MouseDown); i++) {
        io.MouseDown[i] = glfwGetMouseButton(window, i) == GLFW_PRESS;
    }
}

void TakeSceneInput(int width, int height) {
    if (!DragDivider(width, height)) {
        PlaceProbeOnClick(width, height);
    }
}
