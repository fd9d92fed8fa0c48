#include "lab/PanelLayer.h"

#include "gl/GlApi.h"
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <vector>

#include "gl/GlProgram.h"

namespace {

// The panel's pixels from the last time ImGui drew, premultiplied by their
// alpha, and what lays them over the frame. ImGui draws into the target
// through the framebuffer, and the pixels are copied once into the texture
// the frames sample: llvmpipe samples a texture that has been rendered to at
// a cost of about half a millisecond a frame, a plain one for almost nothing.
struct PanelCache {
    GLuint framebuffer = 0;
    GLuint target = 0;   // ImGui's pixels, drawn
    GLuint texture = 0;  // a copy of them, laid over every frame
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLint rectLocation = -1;
    int width = 0, height = 0;             // the texture's size: the framebuffer's
    std::vector<unsigned char> signature;  // the draw data it holds
    float rect[4] = {0, 0, 0, 0};          // where the panel lies, in clip coordinates
    float right = 0.0f;                    // the pixel column its right edge ends at
    bool holdsPanel = false;               // ImGui drew something into it
};

PanelCache cache;

// The texture is the framebuffer's size and laid over it pixel for pixel:
// each fragment samples the middle of its own texel. With w = 1 nothing needs
// a perspective divide, which llvmpipe would pay for at every pixel.
const char kCompositeVertex[] =
    "#version 330 core\n"
    "uniform vec4 rect;\n"
    "noperspective out vec2 place;\n"
    "void main() {\n"
    "    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));\n"
    "    gl_Position = vec4(mix(rect.xy, rect.zw, corner), 0.0, 1.0);\n"
    "    place = 0.5 * gl_Position.xy + 0.5;\n"
    "}\n";
const char kCompositeFragment[] =
    "#version 330 core\n"
    "uniform sampler2D panel;\n"
    "noperspective in vec2 place;\n"
    "out vec4 color;\n"
    "void main() { color = texture(panel, place); }\n";

// The texture at the framebuffer's size; a new size forgets what it held.
void SizeCache(int width, int height) {
    PanelCache& c = cache;
    if (c.width == width && c.height == height) {
        return;
    }
    c.width = width;
    c.height = height;
    c.signature.clear();
    GLint lastTexture = 0, lastFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &lastFramebuffer);
    for (GLuint texture : {c.target, c.texture}) {
        // The sampled copy is asked for in the window's own byte order,
        // which Mesa takes as the texture's layout: the pixels then go
        // to the window unswizzled.
        const GLenum order = texture == c.texture ? GL_BGRA : GL_RGBA;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, order, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.target, 0);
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
    PanelCache& c = cache;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int n = 0; n < data->CmdListsCount; n++) {
        for (const ImDrawVert& v : data->CmdLists[n]->VtxBuffer) {
            x0 = v.pos.x < x0 ? v.pos.x : x0;
            y0 = v.pos.y < y0 ? v.pos.y : y0;
            x1 = v.pos.x > x1 ? v.pos.x : x1;
            y1 = v.pos.y > y1 ? v.pos.y : y1;
        }
    }
    // A window ImGui has not laid out yet draws nothing at all. The quad
    // then covers nothing: the bounds of no vertex, turned inside out, would
    // span the whole frame and lay the cleared texture's black over it.
    c.holdsPanel = x0 <= x1;
    // ImGui's coordinates run down from the top; clip coordinates up. One
    // pixel more on each side covers antialiased edges.
    const float w = data->DisplaySize.x, h = data->DisplaySize.y;
    c.rect[0] = 2.0f * (x0 - 1.0f) / w - 1.0f;
    c.rect[1] = 1.0f - 2.0f * (y1 + 1.0f) / h;
    c.rect[2] = 2.0f * (x1 + 1.0f) / w - 1.0f;
    c.rect[3] = 1.0f - 2.0f * (y0 - 1.0f) / h;
    c.right = x1 + 1.0f;
    if (!c.holdsPanel) {
        c.rect[0] = c.rect[1] = c.rect[2] = c.rect[3] = 0.0f;  // a quad of no area
        c.right = 0.0f;
    }
    GLint lastFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &lastFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    const GLfloat clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glClearBufferfv(GL_COLOR, 0, clear);
    // Into a cleared target, ImGui's blending leaves colour premultiplied
    // by the alpha it accumulates.
    ImGui_ImplOpenGL3_RenderDrawData(data);
    GLint lastTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, c.width, c.height);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(lastFramebuffer));
}

// One quad over the panel's place, the texture blended as premultiplied.
// Left of the scene's viewport the frame holds only the scene's clear
// colour, transparent black, over which premultiplied pixels blend to
// themselves: there the quad is drawn unblended, for less work at every
// pixel. A popup reaching over the scene is blended.
void Composite() {
    PanelCache& c = cache;
    GLint lastProgram = 0, lastTexture = 0, lastVertexArray = 0, lastPolygonMode[2] = {GL_FILL, GL_FILL};
    GLint lastActiveTexture = 0, lastBlend[4] = {0, 0, 0, 0}, lastViewport[4] = {0, 0, 0, 0};
    // The quad's place is the whole framebuffer's, whatever part of it the
    // scene was drawn in.
    glGetIntegerv(GL_VIEWPORT, lastViewport);
    glViewport(0, 0, c.width, c.height);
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

    if (c.right <= static_cast<float>(lastViewport[0])) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUseProgram(c.program);
    glUniform4fv(c.rectLocation, 1, c.rect);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glBindVertexArray(c.vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glActiveTexture(static_cast<GLenum>(lastActiveTexture));
    glUseProgram(static_cast<GLuint>(lastProgram));
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(lastPolygonMode[0]));
    glBlendFuncSeparate(static_cast<GLenum>(lastBlend[0]), static_cast<GLenum>(lastBlend[1]),
                        static_cast<GLenum>(lastBlend[2]), static_cast<GLenum>(lastBlend[3]));
    if (blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    if (depth) {
        glEnable(GL_DEPTH_TEST);
    }
    if (cull) {
        glEnable(GL_CULL_FACE);
    }
}


}  // namespace

bool CreatePanelLayer() {
    PanelCache& c = cache;
    c.program = BuildGlProgram("Panel", "the panel's layer", kCompositeVertex, kCompositeFragment);
    if (c.program == 0) {
        return false;
    }
    c.rectLocation = glGetUniformLocation(c.program, "rect");
    glGenVertexArrays(1, &c.vertexArray);
    glGenFramebuffers(1, &c.framebuffer);
    glGenTextures(1, &c.target);
    glGenTextures(1, &c.texture);
    return true;
}

void DestroyPanelLayer() {
    PanelCache& c = cache;
    if (c.program != 0) {
        glDeleteTextures(1, &c.texture);
        glDeleteTextures(1, &c.target);
        glDeleteFramebuffers(1, &c.framebuffer);
        glDeleteVertexArrays(1, &c.vertexArray);
        glDeleteProgram(c.program);
    }
    c = PanelCache();
}

void DrawPanelLayer(ImDrawData* data, int width, int height) {
    if (cache.program == 0 || width <= 0 || height <= 0) {
        return;
    }
    SizeCache(width, height);
    std::vector<unsigned char> signature = Signature(data);
    if (signature != cache.signature) {
        RefreshCache(data);
        cache.signature.swap(signature);
    }
    Composite();
}

bool CompositeCachedPanel(int width, int height) {
    if (cache.program == 0 || cache.signature.empty() || cache.width != width || cache.height != height) {
        return false;
    }
    Composite();
    return true;
}

void ForgetPanelPixels() { cache.signature.clear(); }

bool PanelLayerHoldsPanel() { return cache.program != 0 && cache.holdsPanel; }
