// DurEdodu: the Phong lighting module. Three plain records hold the lighting
// state on the host; two of them are mirrored into one uniform buffer that
// every registered program reads, block "phGlobal" at binding point 0 and
// block "phLightArray" at binding point 1. The buffer's byte layout is not
// fixed here: it is learned from the first registered program, so the host
// works with whatever offsets the OpenGL implementation assigns.
#pragma once

#include "math/LinearR4.h"

// Mirrors uniform block "phGlobal" of DurEdodu.glsl, member for member.
struct phGlobal {
    VectorR3 GlobalAmbientColor{0.0, 0.0, 0.0};
    int NumLights = 0;
    bool LocalViewer = false;
    bool EnableEmissive = true;
    bool EnableDiffuse = true;
    bool EnableAmbient = true;
    bool EnableSpecular = true;
    bool UseHalfwayVector = false;

    // Writes each field at its offset into an image of imageSize bytes;
    // a member that would not fit inside the image is skipped.
    void Encode(unsigned char* image, int imageSize, const int offsets[8]) const;
    // Replaces the whole "phGlobal" part of the uniform buffer.
    void Upload() const;
};

// Mirrors one entry of the array Lights of uniform block "phLightArray".
struct phLight {
    bool IsEnabled = false;
    bool IsAttenuated = false;
    bool IsSpotLight = false;
    bool IsDirectional = false;
    VectorR3 Position{0.0, 0.0, 0.0};  // eye space; a unit direction of travel when directional
    VectorR3 AmbientColor{0.0, 0.0, 0.0};
    VectorR3 DiffuseColor{0.0, 0.0, 0.0};
    VectorR3 SpecularColor{0.0, 0.0, 0.0};
    VectorR3 SpotDirection{0.0, 0.0, -1.0};
    float SpotCosCutoff = 0.0f;
    float SpotExponent = 0.0f;
    float ConstantAttenuation = 1.0f;
    float LinearAttenuation = 0.0f;
    float QuadraticAttenuation = 0.0f;

    // Writes each field at its offset into an image of one array entry.
    void Encode(unsigned char* image, int imageSize, const int offsets[14]) const;
    // Replaces entry Lights[0] of the uniform buffer.
    void Upload() const;
};

// The most lights the shader file's array holds.
constexpr int phMaxLights = 8;

// Replaces entries Lights[0] to Lights[count - 1] with the lights, in one
// write over the entries in use; count is held to 1 ... phMaxLights. With
// one light it writes exactly what phLight::Upload writes.
void phUploadLights(const phLight* const* lights, int count);

// A surface material; it travels as constant generic vertex attributes 3 to 8.
struct phMaterial {
    VectorR3 EmissiveColor{0.0, 0.0, 0.0};
    VectorR3 AmbientColor{0.0, 0.0, 0.0};
    VectorR3 DiffuseColor{0.0, 0.0, 0.0};
    VectorR3 SpecularColor{0.0, 0.0, 0.0};
    float SpecularExponent = 0.0f;
    bool ExtraFlag = false;

    void Upload() const;
};

// The names under which the members are looked up in a linked program; the
// i-th name feeds the i-th field. The fifteenth light name only measures the
// array stride.
extern const char* const phGlobalMemberNames[8];
extern const char* const phLightMemberNames[15];

// What the first registration learns; all zero before it.
struct phModuleState {
    bool phBufferReady = false;
    unsigned int phUniformBuffer = 0;
    int phGlobalBlockSize = 0;
    int phLightBlockSize = 0;
    int phLightArrayOffset = 0;
    int phLightStride = 0;
    int phGlobalMemberOffsets[8] = {};
    int phLightMemberOffsets[15] = {};
};

const phModuleState& phState();

// Binds the program's two blocks, makes it current and sets its
// "applyTexture" to 0. The first program with both blocks also creates the
// uniform buffer and teaches the module its layout. True when both blocks
// were found and, the first time, the layout test passed.
bool phRegisterShaderProgram(unsigned int program);

// What a program's blocks would teach the module, read without touching the
// buffer or the module's state: block sizes, the light array's place and the
// members' offsets, as the first registration learns them. False, with the
// message registration gives, when a block is missing or the light array
// fails the layout test.
bool phReadLayout(unsigned int program, phModuleState* layout);
// Whether two layouts place everything alike (the buffer fields aside).
bool phSameLayout(const phModuleState& a, const phModuleState& b);
// Makes the uniform buffer anew for a layout read by phReadLayout: the old
// buffer is deleted, a new one made and bound to both binding points, and
// the uploads follow the new layout from here on. Its contents are the
// caller's to upload.
void phAdoptLayout(const phModuleState& layout);

// The smallest multiple of alignment that is not below blockSize: where the
// light part of the buffer starts.
int phAlignedOffset(int blockSize, int alignment);

// Deletes the uniform buffer and forgets the learned layout: the scene's
// teardown. A later registration learns it again.
void phReleaseBuffer();

// Forgets the learned layout (the buffer itself is left to the context).
// For tests, which need a first registration of their own.
void phResetModuleState();
