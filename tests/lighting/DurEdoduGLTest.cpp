// Registration and uploads against the real driver, with the programs built
// from the real shader file and a few test programs of our own.
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lighting/DurEdodu.h"
#include "shaders/GlShaderMgr.h"
#include "tests/lighting/LightingPrograms.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/GlewHook.h"
#include "tests/support/TempFolder.h"

namespace {

// Asks the driver for the buffer's size instead of working it out from phState(), so the length of
// the result is itself evidence of what was allocated. The module's buffer stays bound to
// GL_UNIFORM_BUFFER afterwards, and FillUniformBuffer depends on that.
std::vector<unsigned char> ReadUniformBuffer() {
    GLint size = 0;
    glBindBuffer(GL_UNIFORM_BUFFER, phState().phUniformBuffer);
    glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, size, bytes.data());
    return bytes;
}

// Reads the buffer first for two effects: the vector gets the right length, and the buffer is
// bound for the glBufferSubData below. The padding between members is filled as well, so a stray
// write there shows up later.
void FillUniformBuffer(unsigned char value) {
    std::vector<unsigned char> bytes = ReadUniformBuffer();
    std::memset(bytes.data(), value, bytes.size());
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
}

// The offset counts bytes from the start of the whole buffer. Copying with memcpy avoids reading a
// byte array through a pointer of another type, which the language does not allow.
std::uint32_t WordAt(const std::vector<unsigned char>& bytes, int offset) {
    std::uint32_t w;
    std::memcpy(&w, &bytes[static_cast<size_t>(offset)], 4);
    return w;
}

float FloatAt(const std::vector<unsigned char>& bytes, int offset) {
    float f;
    std::memcpy(&f, &bytes[static_cast<size_t>(offset)], 4);
    return f;
}

// Returns the differing positions in ascending order, looking no further than the shorter of the
// two. A write that stores the value already present goes unnoticed, which is why the tests first
// fill the buffer with a pattern their data does not produce.
std::vector<int> ChangedBytes(const std::vector<unsigned char>& before,
                              const std::vector<unsigned char>& after) {
    std::vector<int> changed;
    for (size_t k = 0; k < before.size() && k < after.size(); k++) {
        if (before[k] != after[k]) {
            changed.push_back(static_cast<int>(k));
        }
    }
    return changed;
}

GLint CurrentProgram() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// Programs whose blocks do not fit the module: one without "phLightArray",
// one whose light array has 7 entries.
const char kTestBlocks[] =
    "#beginglsl vertexshader vsGlobalOnly\n"
    "#version 330 core\n"
    "layout(std140) uniform phGlobal { vec3 GlobalAmbientColor; int NumLights; };\n"
    "void main() { gl_Position = vec4(GlobalAmbientColor, float(NumLights)); }\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsSevenLights\n"
    "#version 330 core\n"
    "layout(std140) uniform phGlobal { vec3 GlobalAmbientColor; int NumLights; bool LocalViewer;\n"
    "    bool EnableEmissive; bool EnableDiffuse; bool EnableAmbient; bool EnableSpecular;\n"
    "    bool UseHalfwayVector; };\n"
    "struct phLight { bool IsEnabled; bool IsAttenuated; bool IsSpotLight; bool IsDirectional;\n"
    "    vec3 Position; vec3 AmbientColor; vec3 DiffuseColor; vec3 SpecularColor; vec3 SpotDirection;\n"
    "    float SpotCosCutoff; float SpotExponent; float ConstantAttenuation; float LinearAttenuation;\n"
    "    float QuadraticAttenuation; };\n"
    "layout(std140) uniform phLightArray { phLight Lights[7]; };\n"
    "void main() { gl_Position = vec4(Lights[0].Position + GlobalAmbientColor, 1.0); }\n"
    "#endglsl\n"
    // The real blocks with one member more at the head of phGlobal, which
    // moves every other member of the block on by 16 bytes.
    "#beginglsl vertexshader vsGlobalGained\n"
    "#version 330 core\n"
    "layout(std140) uniform phGlobal { vec4 Tint; vec3 GlobalAmbientColor; int NumLights;\n"
    "    bool LocalViewer; bool EnableEmissive; bool EnableDiffuse; bool EnableAmbient;\n"
    "    bool EnableSpecular; bool UseHalfwayVector; };\n"
    "struct phLight { bool IsEnabled; bool IsAttenuated; bool IsSpotLight; bool IsDirectional;\n"
    "    vec3 Position; vec3 AmbientColor; vec3 DiffuseColor; vec3 SpecularColor; vec3 SpotDirection;\n"
    "    float SpotCosCutoff; float SpotExponent; float ConstantAttenuation; float LinearAttenuation;\n"
    "    float QuadraticAttenuation; };\n"
    "layout(std140) uniform phLightArray { phLight Lights[8]; };\n"
    "void main() { gl_Position = Tint + vec4(Lights[1].Position + GlobalAmbientColor, float(NumLights))\n"
    "    + vec4(float(LocalViewer && EnableEmissive && EnableDiffuse && EnableAmbient && EnableSpecular\n"
    "    && UseHalfwayVector)); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fsPlain\n"
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(1.0); }\n"
    "#endglsl\n";

}  // namespace

class DurEdoduGLTest : public LightingProgramsTest {
protected:

    // Runs one registration with stderr captured. The text in err is replaced on each call, so an
    // empty string means that this call printed nothing, whatever an earlier one left there.
    bool Register(GLuint program, std::string* err) {
        testing::internal::CaptureStderr();
        const bool result = phRegisterShaderProgram(program);
        *err = testing::internal::GetCapturedStderr();
        return result;
    }

    // A program of the test blocks, linked with fsPlain.
    GLuint TestProgram(const char* vertexBlock) {
        // A search result equal to the table's size means the block was not found. SetUp rebuilds
        // the table for each test, so the first call in a test loads the file and later calls in
        // the same test reuse the loaded blocks.
        if (GlShaderMgr::FindShdrInfo("fsPlain") == GlShaderMgr::BlockTable().size()) {
            // A folder of this process's own: CTest runs each case in a
            // process of its own, side by side, and a file of one fixed
            // name would be written by one while another reads it.
            const TempFolder folder("orvanel-lighting-blocks");
            const std::string path = folder.Utf8("lighting-test-blocks.glsl");
            FILE* f = std::fopen(path.c_str(), "w");
            std::fputs(kTestBlocks, f);
            // The file has to be closed before it is loaded, because the text may still sit in the
            // stream's buffer until then.
            std::fclose(f);
            GlShaderMgr::LoadShaderSource(path.c_str());
        }
        const char* vs[] = {vertexBlock};
        const char* fs[] = {"fsPlain"};
        const GLuint shaders[2] = {GlShaderMgr::CompileShader(1, vs), GlShaderMgr::CompileShader(1, fs)};
        return GlShaderMgr::LinkShaderProgram(2, shaders);
    }
};

TEST_F(DurEdoduGLTest, LearnsTheDriversLayoutFromTheFirstProgram) {
    std::string err;
    EXPECT_TRUE(Register(programs_.gouraud, &err));
    EXPECT_TRUE(Register(programs_.phong, &err));
    EXPECT_EQ("", err);
    const phModuleState& s = phState();
    ASSERT_TRUE(s.phBufferReady);

    // Both programs lay the blocks out alike, as the module learned them.
    for (GLuint program : {programs_.gouraud, programs_.phong}) {
        SCOPED_TRACE(program == programs_.gouraud ? "Gouraud" : "Phong");
        GLint size = 0;
        glGetActiveUniformBlockiv(program, glGetUniformBlockIndex(program, "phGlobal"),
                                  GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        EXPECT_EQ(s.phGlobalBlockSize, size);
        glGetActiveUniformBlockiv(program, glGetUniformBlockIndex(program, "phLightArray"),
                                  GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        EXPECT_EQ(s.phLightBlockSize, size);
        // Indexes 0 to 7 pick the names of the global block and 8 to 22 those of the light block,
        // so i = 8 is light name 0 and i = 22 is light name 14.
        for (int i = 0; i < 23; i++) {
            const char* name = i < 8 ? phGlobalMemberNames[i] : phLightMemberNames[i - 8];
            GLuint index = GL_INVALID_INDEX;
            glGetUniformIndices(program, 1, &name, &index);
            // The driver reports a name it does not know, or one optimized away, as
            // GL_INVALID_INDEX. Stopping here keeps that value out of the offset query, where it
            // would raise a GL error.
            ASSERT_NE(GL_INVALID_INDEX, index) << name << " is not active";
            GLint offset = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &offset);
            EXPECT_EQ(offset, i < 8 ? s.phGlobalMemberOffsets[i] : s.phLightMemberOffsets[i - 8]) << name;
        }
    }
    // Eight whole strides fill the block exactly, so the padding behind the last entry counts as
    // part of the block.
    EXPECT_EQ(s.phLightBlockSize, 8 * s.phLightStride);
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // glBindBufferRange accepts only offsets that are multiples of this alignment. A global block
    // of 48 bytes with an alignment of 256 would put the lights at 256, leaving 208 unused bytes
    // between the two parts.
    EXPECT_EQ(phAlignedOffset(s.phGlobalBlockSize, alignment), s.phLightArrayOffset);
    EXPECT_EQ(static_cast<size_t>(s.phLightArrayOffset + s.phLightBlockSize), ReadUniformBuffer().size());

    const struct {
        GLuint point;
        GLint start, size;
    } ranges[] = {{0, 0, s.phGlobalBlockSize}, {1, s.phLightArrayOffset, s.phLightBlockSize}};
    // Both binding points share one buffer and differ only in their range. Start and size are
    // checked too, since a buffer bound whole with glBindBufferBase reports 0 for both.
    for (const auto& r : ranges) {
        GLint buffer = 0, start = -1, size = -1;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, r.point, &buffer);
        glGetIntegeri_v(GL_UNIFORM_BUFFER_START, r.point, &start);
        glGetIntegeri_v(GL_UNIFORM_BUFFER_SIZE, r.point, &size);
        EXPECT_EQ(static_cast<GLint>(s.phUniformBuffer), buffer) << "binding point " << r.point;
        EXPECT_EQ(r.start, start) << "binding point " << r.point;
        EXPECT_EQ(r.size, size) << "binding point " << r.point;
    }
    // Registration leaves its program current, and Phong was registered last.
    EXPECT_EQ(static_cast<GLint>(programs_.phong), CurrentProgram());
}

TEST_F(DurEdoduGLTest, UploadsWriteTheirMembersAndNothingElse) {
    std::string err;
    ASSERT_TRUE(Register(programs_.gouraud, &err));
    const phModuleState& s = phState();
    // The byte 0xA5 is neither 0x00 nor 0xFF, the two bytes that encoded flags consist of, so
    // writing either true or false over it is visible as a change.
    FillUniformBuffer(0xA5);
    const std::vector<unsigned char> canary = ReadUniformBuffer();

    phGlobal g;
    g.GlobalAmbientColor.Set(0.2, 0.25, 0.5);
    g.NumLights = 1;
    g.LocalViewer = true;
    g.Upload();
    std::vector<unsigned char> before = ReadUniformBuffer();
    EXPECT_EQ(0.2f, FloatAt(before, s.phGlobalMemberOffsets[0]));
    EXPECT_EQ(0.25f, FloatAt(before, s.phGlobalMemberOffsets[0] + 4));
    EXPECT_EQ(0.5f, FloatAt(before, s.phGlobalMemberOffsets[0] + 8));
    EXPECT_EQ(1u, WordAt(before, s.phGlobalMemberOffsets[1]));
    // In member order from LocalViewer to UseHalfwayVector. LocalViewer was switched on above, the
    // four Enable flags start out true and UseHalfwayVector starts out false. True goes up as a
    // word of all ones, not as 1.
    const bool flags[6] = {true, true, true, true, true, false};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(flags[i] ? 0xFFFFFFFFu : 0u, WordAt(before, s.phGlobalMemberOffsets[2 + i]))
            << phGlobalMemberNames[2 + i];
    }
    for (int k : ChangedBytes(canary, before)) {
        ASSERT_LT(k, s.phGlobalBlockSize) << "the global upload wrote past its block";
    }

    // Toggling EnableDiffuse flips one word, and only that word.
    const int diffuseAt = s.phGlobalMemberOffsets[4];
    // EnableDiffuse starts as true, so the first pass writes 0 and the second writes all ones
    // again. Each flip changes all four bytes of the word, which is why exactly four positions are
    // expected.
    for (std::uint32_t expected : {0u, 0xFFFFFFFFu}) {
        g.EnableDiffuse = !g.EnableDiffuse;
        g.Upload();
        const std::vector<unsigned char> after = ReadUniformBuffer();
        EXPECT_EQ((std::vector<int>{diffuseAt, diffuseAt + 1, diffuseAt + 2, diffuseAt + 3}),
                  ChangedBytes(before, after));
        EXPECT_EQ(expected, WordAt(after, diffuseAt));
        before = after;
    }

    // A light upload changes only its entry, Lights[0].
    phLight l;
    // The light part still holds the 0xA5 pattern at this point, because the uploads so far
    // touched only the global block. The comparison with the last global state therefore isolates
    // what this one call writes.
    l.IsEnabled = true;
    l.IsDirectional = true;
    l.Position.Set(-1, 0, 0);
    l.QuadraticAttenuation = 0.5f;
    l.Upload();
    const std::vector<unsigned char> lit = ReadUniformBuffer();
    // The offsets of light members count from the start of the light block, so the start of that
    // block within the buffer has to be added to each of them.
    const int entry = s.phLightArrayOffset;
    for (int k : ChangedBytes(before, lit)) {
        ASSERT_GE(k, entry);
        ASSERT_LT(k, entry + s.phLightStride);
    }
    EXPECT_EQ(0xFFFFFFFFu, WordAt(lit, entry + s.phLightMemberOffsets[0]));
    EXPECT_EQ(0u, WordAt(lit, entry + s.phLightMemberOffsets[1]));
    EXPECT_EQ(0xFFFFFFFFu, WordAt(lit, entry + s.phLightMemberOffsets[3]));
    EXPECT_EQ(-1.0f, FloatAt(lit, entry + s.phLightMemberOffsets[4]));
    // Index 8 is SpotDirection, and its z lies 8 bytes in, after two floats. This -1 and the
    // constant attenuation of 1 at index 11 were not set above: they are the record's starting
    // values and must go up too.
    EXPECT_EQ(-1.0f, FloatAt(lit, entry + s.phLightMemberOffsets[8] + 8)) << "SpotDirection z";
    EXPECT_EQ(1.0f, FloatAt(lit, entry + s.phLightMemberOffsets[11]));
    EXPECT_EQ(0.5f, FloatAt(lit, entry + s.phLightMemberOffsets[13]));
    EXPECT_EQ(canary[static_cast<size_t>(entry + s.phLightStride)], lit[static_cast<size_t>(entry + s.phLightStride)])
        << "Lights[1] is never written";
}

TEST_F(DurEdoduGLTest, AProgramWithoutTheLightBlockChangesNothing) {
    const GLuint program = TestProgram("vsGlobalOnly");
    ASSERT_NE(0u, program);
    const GLuint global = glGetUniformBlockIndex(program, "phGlobal");
    // A block is bound to point 0 until told otherwise, so a binding of 0 could not show whether
    // registration had touched it. The value 3 can.
    glUniformBlockBinding(program, global, 3);
    // Making another program current beforehand shows that the refused program is not put in its
    // place.
    glUseProgram(programs_.gouraud);
    std::string err;
    EXPECT_FALSE(Register(program, &err));
    EXPECT_EQ("phRegisterShaderProgram: Required uniform block is missing!\n", err);
    EXPECT_EQ(static_cast<GLint>(programs_.gouraud), CurrentProgram());
    // The refusal comes before any set-up, so the module stays ready to learn its layout from the
    // next program that fits.
    EXPECT_FALSE(phState().phBufferReady);
    GLint binding = -1;
    glGetActiveUniformBlockiv(program, global, GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(3, binding) << "no block of the refused program is bound";
    EXPECT_TRUE(Register(programs_.gouraud, &err)) << "a later program still sets the module up";
}

TEST_F(DurEdoduGLTest, ALightArrayOfSevenFailsTheLayoutTestOnce) {
    const GLuint program = TestProgram("vsSevenLights");
    ASSERT_NE(0u, program);
    std::string err;
    // Unlike a missing block, a wrong layout is reported only as a failed result: the module is
    // set up all the same, with a buffer that is bound and sized for the seven lights it found.
    EXPECT_FALSE(Register(program, &err));
    EXPECT_EQ("DurEdodu: Likely error in layout with shaders.\n", err);
    const phModuleState& s = phState();
    EXPECT_TRUE(s.phBufferReady);
    EXPECT_TRUE(glIsBuffer(s.phUniformBuffer));
    EXPECT_EQ(7 * s.phLightStride, s.phLightBlockSize);
    for (GLuint point : {0u, 1u}) {
        GLint buffer = 0;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, point, &buffer);
        EXPECT_EQ(static_cast<GLint>(s.phUniformBuffer), buffer) << point;
    }
    // The layout is tested only when it is learned, so both real programs now register without a
    // message although the learned light block has seven entries.
    EXPECT_TRUE(Register(programs_.gouraud, &err));
    EXPECT_TRUE(Register(programs_.phong, &err));
    EXPECT_EQ("", err);
    // The light still reaches its entry with the learned offsets.
    phLight l;
    l.IsEnabled = true;
    l.Upload();
    EXPECT_EQ(0xFFFFFFFFu, WordAt(ReadUniformBuffer(), s.phLightArrayOffset + s.phLightMemberOffsets[0]));
}

namespace {

// All four counting functions below add to this one number, so a test has to set it to 0 before
// the calls it wants to count.
int queries = 0;

// Counts the call and then passes it on unchanged, so registration still gets the driver's real
// answers while it is watched. GLAPIENTRY must match the calling convention of the entry point
// being replaced.
void GLAPIENTRY CountBlockiv(GLuint p, GLuint i, GLenum n, GLint* v) {
    queries++;
    GlewHook<glGetActiveUniformBlockiv>::Real()(p, i, n, v);
}
void GLAPIENTRY CountIndices(GLuint p, GLsizei c, const GLchar* const* n, GLuint* i) {
    queries++;
    GlewHook<glGetUniformIndices>::Real()(p, c, n, i);
}
void GLAPIENTRY CountUniformsiv(GLuint p, GLsizei c, const GLuint* i, GLenum n, GLint* v) {
    queries++;
    GlewHook<glGetActiveUniformsiv>::Real()(p, c, i, n, v);
}
// Counted along with the queries because a second registration must not create another buffer
// either.
void GLAPIENTRY CountGenBuffers(GLsizei n, GLuint* b) {
    queries++;
    GlewHook<glGenBuffers>::Real()(n, b);
}

}  // namespace

TEST_F(DurEdoduGLTest, ASecondRegistrationBindsAndQueriesNothing) {
    std::string err;
    ASSERT_TRUE(Register(programs_.gouraud, &err));
    const GLuint phong = programs_.phong;
    // The order matters: each block's place in this array is also the binding point it is expected
    // at, which the loop further down uses.
    const GLuint blocks[2] = {glGetUniformBlockIndex(phong, "phGlobal"), glGetUniformBlockIndex(phong, "phLightArray")};
    // Points 5 and 6 are deliberately not the ones the module uses. The second registration must
    // still bind this program's blocks to 0 and 1, even though it asks nothing more about the
    // layout.
    glUniformBlockBinding(phong, blocks[0], 5);
    glUniformBlockBinding(phong, blocks[1], 6);
    // glUniform1i writes to the current program, so Phong has to be current for the 7 to reach it.
    // Going back to program 0 afterwards proves that it is the registration that makes Phong
    // current again.
    glUseProgram(phong);
    glUniform1i(glGetUniformLocation(phong, "applyTexture"), 7);
    glUseProgram(0);

    bool result = false;
    {
        // The hooks live only in this scope. The checks below call glGetActiveUniformBlockiv
        // themselves, and those calls must neither run through the counter nor disturb it.
        GlewHook<glGetActiveUniformBlockiv> blockiv(CountBlockiv);
        GlewHook<glGetUniformIndices> indices(CountIndices);
        GlewHook<glGetActiveUniformsiv> uniformsiv(CountUniformsiv);
        GlewHook<glGenBuffers> genBuffers(CountGenBuffers);
        queries = 0;
        result = Register(phong, &err);
    }

    EXPECT_TRUE(result);
    EXPECT_EQ("", err);
    EXPECT_EQ(0, queries) << "the layout is learned once";
    for (GLuint point : {0u, 1u}) {
        GLint binding = -1;
        glGetActiveUniformBlockiv(phong, blocks[point], GL_UNIFORM_BLOCK_BINDING, &binding);
        EXPECT_EQ(static_cast<GLint>(point), binding);
    }
    GLint applyTexture = -1;
    glGetUniformiv(phong, glGetUniformLocation(phong, "applyTexture"), &applyTexture);
    // Registration resets applyTexture to 0, replacing the 7 stored above.
    EXPECT_EQ(0, applyTexture);
    EXPECT_EQ(static_cast<GLint>(phong), CurrentProgram());
}

TEST_F(DurEdoduGLTest, MaterialsBecomeConstantVertexAttributes) {
    // Both values of the flag are uploaded in turn, so the second pass also shows that a 1 left at
    // location 8 is overwritten with 0. No program is registered in this test: a material does not
    // depend on the learned layout.
    for (bool flag : {true, false}) {
        phMaterial m;
        m.EmissiveColor.Set(0.1, 0.2, 0.3);
        m.AmbientColor.Set(0.5, 0.0, 0.0);
        m.DiffuseColor.Set(0.0, 0.5, 1.0 / 3.0);
        m.SpecularColor.Set(1, 1, 1);
        m.SpecularExponent = 50.0f;
        m.ExtraFlag = flag;
        m.Upload();
        const float expected[6][3] = {{0.1f, 0.2f, 0.3f}, {0.5f, 0, 0}, {0, 0.5f, static_cast<float>(1.0 / 3.0)},
                                      {1, 1, 1}, {50.0f, 0, 0}, {flag ? 1.0f : 0.0f, 0, 0}};
        // Locations 3 to 6 hold the four colours in the order emissive, ambient, diffuse,
        // specular. Location 7 holds the exponent and 8 the flag, as 1.0 or 0.0. For the last two
        // only the first component is compared.
        for (GLuint loc = 3; loc <= 8; loc++) {
            GLfloat value[4] = {-1, -1, -1, -1};
            glGetVertexAttribfv(loc, GL_CURRENT_VERTEX_ATTRIB, value);
            const int components = loc <= 6 ? 3 : 1;
            for (int c = 0; c < components; c++) {
                EXPECT_EQ(expected[loc - 3][c], value[c]) << "location " << loc << " [" << c << "], flag " << flag;
            }
            // OpenGL sets the fourth component to 1 when an attribute is given with one or three
            // values.
            EXPECT_EQ(1.0f, value[3]);
        }
    }
}

namespace {

int subDataCalls = 0;

void GLAPIENTRY CountingBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    subDataCalls++;
    GlewHook<glBufferSubData>::Real()(target, offset, size, data);
}

}  // namespace

TEST_F(DurEdoduGLTest, SeveralLightsGoUpInOneWriteAtTheLearnedStride) {
    std::string err;
    ASSERT_TRUE(Register(programs_.gouraud, &err));
    const phModuleState& s = phState();
    FillUniformBuffer(0xA5);
    const std::vector<unsigned char> canary = ReadUniformBuffer();

    phLight lights[3];
    const phLight* inUse[3];
    for (int i = 0; i < 3; i++) {
        lights[i].IsEnabled = true;
        // The reds are 0.25, 0.5 and 0.75, which a float holds exactly. Being different, they also
        // show that each light landed in its own entry and in the right order.
        lights[i].DiffuseColor.Set(0.25 * (i + 1), 0.0, 1.0);
        inUse[i] = &lights[i];
    }
    {
        // FillUniformBuffer uses glBufferSubData as well, so the hook is set after the fill and
        // ends with this scope. Only the call made by phUploadLights is counted.
        GlewHook<glBufferSubData> subData(CountingBufferSubData);
        subDataCalls = 0;
        phUploadLights(inUse, 3);
    }
    EXPECT_EQ(1, subDataCalls);

    const std::vector<unsigned char> after = ReadUniformBuffer();
    for (int i = 0; i < 3; i++) {
        const int entry = s.phLightArrayOffset + i * s.phLightStride;
        EXPECT_EQ(0xFFFFFFFFu, WordAt(after, entry + s.phLightMemberOffsets[0])) << "Lights[" << i << "]";
        // Index 6 is DiffuseColor, and its first float is the red set above.
        EXPECT_EQ(0.25f * (i + 1), FloatAt(after, entry + s.phLightMemberOffsets[6])) << "Lights[" << i << "]";
    }
    for (int k : ChangedBytes(canary, after)) {
        ASSERT_GE(k, s.phLightArrayOffset);
        ASSERT_LT(k, s.phLightArrayOffset + 3 * s.phLightStride) << "Lights[3] on is not written";
    }

    // With one light it is the upload of Lights[0], byte for byte.
    FillUniformBuffer(0x5A);
    // Both ways of uploading start from the same 0x5A background. Comparing whole buffers
    // therefore covers the padding and the bytes outside Lights[0] as well as the members.
    lights[0].Upload();
    const std::vector<unsigned char> single = ReadUniformBuffer();
    FillUniformBuffer(0x5A);
    phUploadLights(inUse, 1);
    EXPECT_TRUE(single == ReadUniformBuffer());
}

// A reload reads a layout without touching the module, and a layout that
// differs is adopted with a buffer of its own.
TEST_F(DurEdoduGLTest, AChangedLayoutIsReadApartAndAdoptedWithANewBuffer) {
    std::string err;
    ASSERT_TRUE(Register(programs_.gouraud, &err));
    // This has to be a copy: phAdoptLayout changes the state behind phState() further down, and
    // the old offsets and the old buffer's name are still needed for comparison.
    const phModuleState learned = phState();
    phModuleState layout;
    ASSERT_TRUE(phReadLayout(programs_.phong, &layout));
    EXPECT_TRUE(phSameLayout(learned, layout)) << "both real programs lay the blocks out alike";

    const GLuint gained = TestProgram("vsGlobalGained");
    ASSERT_NE(0u, gained);
    ASSERT_TRUE(phReadLayout(gained, &layout));
    EXPECT_FALSE(phSameLayout(learned, layout));
    // The added vec4 takes 16 bytes at the head of the block, so a member learned at offset 0 is
    // now expected at 16 and one at 12 is expected at 28.
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(learned.phGlobalMemberOffsets[i] + 16, layout.phGlobalMemberOffsets[i]) << phGlobalMemberNames[i];
    }
    EXPECT_TRUE(phSameLayout(learned, phState())) << "reading changes nothing";
    EXPECT_EQ(learned.phUniformBuffer, phState().phUniformBuffer);

    phAdoptLayout(layout);
    const phModuleState& s = phState();
    EXPECT_TRUE(phSameLayout(layout, s));
    // The old name comes from the copy taken at the start. The check also relies on the new buffer
    // having a different name, since a reused one would count as a buffer again.
    EXPECT_FALSE(glIsBuffer(learned.phUniformBuffer)) << "the old buffer is deleted";
    for (GLuint point : {0u, 1u}) {
        GLint buffer = 0;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, point, &buffer);
        EXPECT_EQ(static_cast<GLint>(s.phUniformBuffer), buffer) << point;
    }
    phGlobal g;
    g.GlobalAmbientColor.Set(0.25, 0.5, 0.75);
    g.NumLights = 3;
    g.Upload();
    const std::vector<unsigned char> bytes = ReadUniformBuffer();
    EXPECT_EQ(static_cast<size_t>(s.phLightArrayOffset + s.phLightBlockSize), bytes.size());
    // Four bytes into GlobalAmbientColor lies its y, uploaded as 0.5 and found at the adopted
    // offset.
    EXPECT_EQ(0.5f, FloatAt(bytes, layout.phGlobalMemberOffsets[0] + 4));
    EXPECT_EQ(3u, WordAt(bytes, layout.phGlobalMemberOffsets[1]));
    EXPECT_EQ(0u, WordAt(bytes, 0)) << "the new member's bytes are nobody's";

    // Programs the module cannot serve are refused with registration's messages.
    const struct {
        const char* block;
        const char* message;
    } refused[] = {
        {"vsGlobalOnly", "phRegisterShaderProgram: Required uniform block is missing!\n"},
        {"vsSevenLights", "DurEdodu: Likely error in layout with shaders.\n"},
    };
    for (const auto& c : refused) {
        const GLuint program = TestProgram(c.block);
        ASSERT_NE(0u, program) << c.block;
        // Capturing starts only after the program is built, so anything printed while compiling or
        // linking cannot mix with the message being compared.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(phReadLayout(program, &layout)) << c.block;
        EXPECT_EQ(c.message, testing::internal::GetCapturedStderr());
    }
}
