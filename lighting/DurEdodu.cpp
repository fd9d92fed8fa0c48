#include "lighting/DurEdodu.h"

#include "gl/GlApi.h"
#include "messages/Messages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

const char* const phGlobalMemberNames[8] = {
    "GlobalAmbientColor", "NumLights",     "LocalViewer",    "EnableEmissive",
    "EnableDiffuse",      "EnableAmbient", "EnableSpecular", "UseHalfwayVector",
};

const char* const phLightMemberNames[15] = {
    "Lights[0].IsEnabled",           "Lights[0].IsAttenuated",       "Lights[0].IsSpotLight",
    "Lights[0].IsDirectional",       "Lights[0].Position",           "Lights[0].AmbientColor",
    "Lights[0].DiffuseColor",        "Lights[0].SpecularColor",      "Lights[0].SpotDirection",
    "Lights[0].SpotCosCutoff",       "Lights[0].SpotExponent",       "Lights[0].ConstantAttenuation",
    "Lights[0].LinearAttenuation",   "Lights[0].QuadraticAttenuation", "Lights[1].IsEnabled",
};

namespace {

phModuleState state;

const GLuint kGlobalBinding = 0;
const GLuint kLightBinding = 1;

// Writes the fields of one block image. A member is written only when all
// its bytes lie inside the image: after a failed layout test a learned
// offset may not fit, and nothing may land outside the image.
class ImageWriter {
public:
    ImageWriter(unsigned char* image, int size, const int* offsets)
        : image_(image), size_(size), offsets_(offsets) {}

    void Vector(const VectorR3& v) {
        const float xyz[3] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
        Put(xyz, sizeof xyz);
    }
    void Float(float f) { Put(&f, sizeof f); }
    void Int(int i) {
        const std::int32_t word = i;
        Put(&word, sizeof word);
    }
    // A bool is a 32-bit word with every bit set for true.
    void Bool(bool b) {
        const std::uint32_t word = b ? 0xFFFFFFFFu : 0u;
        Put(&word, sizeof word);
    }

private:
    void Put(const void* bytes, int width) {
        const int offset = offsets_[field_++];
        if (offset >= 0 && offset <= size_ - width) {
            std::memcpy(image_ + offset, bytes, static_cast<size_t>(width));
        }
    }

    unsigned char* image_;
    int size_;
    const int* offsets_;
    int field_ = 0;
};

// Fills a scratch image of size bytes and replaces that range of the buffer
// with it. The image starts cleared, so bytes no member covers reach the
// buffer as zeros, the same in every upload.
template <typename Encode>
void UploadImage(int size, int bufferOffset, Encode encode) {
    if (!state.phBufferReady || size <= 0) {
        return;
    }
    std::unique_ptr<unsigned char[]> image(new unsigned char[static_cast<size_t>(size)]());
    encode(image.get());
    glBindBuffer(GL_UNIFORM_BUFFER, state.phUniformBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, bufferOffset, size, image.get());
}

// Block-relative offsets of the named uniforms; -1 for a name the program
// does not have.
template <int N>
void QueryOffsets(GLuint program, const char* const (&names)[N], int (&offsets)[N]) {
    GLuint indices[N];
    glGetUniformIndices(program, N, names, indices);
    GLint queried[N];
    for (int i = 0; i < N; i++) {
        queried[i] = -1;
    }
    bool allFound = true;
    for (GLuint index : indices) {
        allFound = allFound && index != GL_INVALID_INDEX;
    }
    if (allFound) {
        glGetActiveUniformsiv(program, N, indices, GL_UNIFORM_OFFSET, queried);
    } else {
        for (int i = 0; i < N; i++) {
            if (indices[i] != GL_INVALID_INDEX) {
                glGetActiveUniformsiv(program, 1, &indices[i], GL_UNIFORM_OFFSET, &queried[i]);
            }
        }
    }
    for (int i = 0; i < N; i++) {
        offsets[i] = queried[i];
    }
}

}  // namespace

const phModuleState& phState() { return state; }

void phResetModuleState() { state = phModuleState(); }

int phAlignedOffset(int blockSize, int alignment) {
    return ((blockSize - 1) / alignment + 1) * alignment;
}

void phGlobal::Encode(unsigned char* image, int imageSize, const int offsets[8]) const {
    ImageWriter w(image, imageSize, offsets);
    w.Vector(GlobalAmbientColor);
    w.Int(NumLights);
    w.Bool(LocalViewer);
    w.Bool(EnableEmissive);
    w.Bool(EnableDiffuse);
    w.Bool(EnableAmbient);
    w.Bool(EnableSpecular);
    w.Bool(UseHalfwayVector);
}

void phLight::Encode(unsigned char* image, int imageSize, const int offsets[14]) const {
    ImageWriter w(image, imageSize, offsets);
    w.Bool(IsEnabled);
    w.Bool(IsAttenuated);
    w.Bool(IsSpotLight);
    w.Bool(IsDirectional);
    w.Vector(Position);
    w.Vector(AmbientColor);
    w.Vector(DiffuseColor);
    w.Vector(SpecularColor);
    w.Vector(SpotDirection);
    w.Float(SpotCosCutoff);
    w.Float(SpotExponent);
    w.Float(ConstantAttenuation);
    w.Float(LinearAttenuation);
    w.Float(QuadraticAttenuation);
}

void phGlobal::Upload() const {
    UploadImage(state.phGlobalBlockSize, 0, [this](unsigned char* image) {
        Encode(image, state.phGlobalBlockSize, state.phGlobalMemberOffsets);
    });
}

void phLight::Upload() const {
    UploadImage(state.phLightStride, state.phLightArrayOffset, [this](unsigned char* image) {
        Encode(image, state.phLightStride, state.phLightMemberOffsets);
    });
}

void phUploadLights(const phLight* const* lights, int count) {
    count = count < 1 ? 1 : count > phMaxLights ? phMaxLights : count;
    const int stride = state.phLightStride;
    // After a failed layout test the block may hold fewer entries.
    while (count > 1 && count * stride > state.phLightBlockSize) {
        count--;
    }
    UploadImage(count * stride, state.phLightArrayOffset, [&](unsigned char* image) {
        for (int i = 0; i < count; i++) {
            lights[i]->Encode(image + i * stride, stride, state.phLightMemberOffsets);
        }
    });
}

void phMaterial::Upload() const {
    const GLfloat emissive[3] = {static_cast<GLfloat>(EmissiveColor.x), static_cast<GLfloat>(EmissiveColor.y),
                                 static_cast<GLfloat>(EmissiveColor.z)};
    const GLfloat ambient[3] = {static_cast<GLfloat>(AmbientColor.x), static_cast<GLfloat>(AmbientColor.y),
                                static_cast<GLfloat>(AmbientColor.z)};
    const GLfloat diffuse[3] = {static_cast<GLfloat>(DiffuseColor.x), static_cast<GLfloat>(DiffuseColor.y),
                                static_cast<GLfloat>(DiffuseColor.z)};
    const GLfloat specular[3] = {static_cast<GLfloat>(SpecularColor.x), static_cast<GLfloat>(SpecularColor.y),
                                 static_cast<GLfloat>(SpecularColor.z)};
    glVertexAttrib3fv(3, emissive);
    glVertexAttrib3fv(4, ambient);
    glVertexAttrib3fv(5, diffuse);
    glVertexAttrib3fv(6, specular);
    glVertexAttrib1f(7, SpecularExponent);
    glVertexAttrib1f(8, ExtraFlag ? 1.0f : 0.0f);
}

namespace {

// The indices of the program's two blocks; false, with the message, when
// either is missing.
bool FindBlocks(GLuint program, GLuint* globalIndex, GLuint* lightIndex) {
    *globalIndex = glGetUniformBlockIndex(program, "phGlobal");
    *lightIndex = glGetUniformBlockIndex(program, "phLightArray");
    if (*globalIndex == GL_INVALID_INDEX || *lightIndex == GL_INVALID_INDEX) {
        ReportMessage("phRegisterShaderProgram: Required uniform block is missing!\n");
        return false;
    }
    return true;
}

// The sizes, the light array's place in the buffer and the members'
// offsets of the program's blocks; the buffer fields are left alone. True
// when the light array holds eight entries at the measured stride.
bool QueryLayout(GLuint program, GLuint globalIndex, GLuint lightIndex, phModuleState* layout) {
    glGetActiveUniformBlockiv(program, globalIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &layout->phGlobalBlockSize);
    glGetActiveUniformBlockiv(program, lightIndex, GL_UNIFORM_BLOCK_DATA_SIZE, &layout->phLightBlockSize);
    GLint alignment = 1;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    layout->phLightArrayOffset = phAlignedOffset(layout->phGlobalBlockSize, alignment);
    QueryOffsets(program, phGlobalMemberNames, layout->phGlobalMemberOffsets);
    QueryOffsets(program, phLightMemberNames, layout->phLightMemberOffsets);
    layout->phLightStride = layout->phLightMemberOffsets[14] - layout->phLightMemberOffsets[0];
    return 8 * layout->phLightStride == layout->phLightBlockSize;
}

// The uniform buffer for the layout, bound to both binding points.
void MakeBuffer(phModuleState* layout) {
    glGenBuffers(1, &layout->phUniformBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, layout->phUniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, layout->phLightArrayOffset + layout->phLightBlockSize, nullptr,
                 GL_STATIC_DRAW);
    glBindBufferRange(GL_UNIFORM_BUFFER, kGlobalBinding, layout->phUniformBuffer, 0,
                      layout->phGlobalBlockSize);
    glBindBufferRange(GL_UNIFORM_BUFFER, kLightBinding, layout->phUniformBuffer,
                      layout->phLightArrayOffset, layout->phLightBlockSize);
}

void PrintLayoutError() { ReportMessage("DurEdodu: Likely error in layout with shaders.\n"); }

}  // namespace

bool phRegisterShaderProgram(unsigned int program) {
    GLuint globalIndex = 0, lightIndex = 0;
    if (!FindBlocks(program, &globalIndex, &lightIndex)) {
        return false;
    }
    glUniformBlockBinding(program, globalIndex, kGlobalBinding);
    glUniformBlockBinding(program, lightIndex, kLightBinding);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "applyTexture"), 0);
    if (state.phBufferReady) {
        return true;
    }

    // The first program teaches the layout, and the buffer is made for it
    // even when the layout test fails: the uploads then write only what fits.
    const bool fits = QueryLayout(program, globalIndex, lightIndex, &state);
    state.phBufferReady = true;
    MakeBuffer(&state);
    if (fits) {
        return true;
    }
    PrintLayoutError();
    return false;
}

bool phReadLayout(unsigned int program, phModuleState* layout) {
    *layout = phModuleState();
    GLuint globalIndex = 0, lightIndex = 0;
    if (!FindBlocks(program, &globalIndex, &lightIndex)) {
        return false;
    }
    if (QueryLayout(program, globalIndex, lightIndex, layout)) {
        return true;
    }
    PrintLayoutError();
    return false;
}

bool phSameLayout(const phModuleState& a, const phModuleState& b) {
    return a.phGlobalBlockSize == b.phGlobalBlockSize && a.phLightBlockSize == b.phLightBlockSize &&
           a.phLightArrayOffset == b.phLightArrayOffset && a.phLightStride == b.phLightStride &&
           std::equal(std::begin(a.phGlobalMemberOffsets), std::end(a.phGlobalMemberOffsets),
                      std::begin(b.phGlobalMemberOffsets)) &&
           std::equal(std::begin(a.phLightMemberOffsets), std::end(a.phLightMemberOffsets),
                      std::begin(b.phLightMemberOffsets));
}

void phReleaseBuffer() {
    if (state.phUniformBuffer != 0) {
        glDeleteBuffers(1, &state.phUniformBuffer);
    }
    state = phModuleState();
}

void phAdoptLayout(const phModuleState& layout) {
    if (state.phUniformBuffer != 0) {
        glDeleteBuffers(1, &state.phUniformBuffer);
    }
    state = layout;
    state.phBufferReady = true;
    MakeBuffer(&state);
}
