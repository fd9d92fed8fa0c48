// The scene's reload against the real driver: a reload switches to new
// programs and deletes the old ones; a failed one deletes what it made and
// leaves the scene drawing as before; a uniform block that gains a member is
// learned again, with a buffer of its own, and the frame comes out the same.
#include "gl/GlApi.h"
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/Callbacks.h"
#include "app/Shell.h"
#include "lighting/DurEdodu.h"
#include "scene/Scene.h"
#include "shaders/GlShaderMgr.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/GlewHook.h"
#include "tests/support/ProgramFile.h"
#include "tests/support/TempFolder.h"

namespace {

// The file with every occurrence of one text replaced by another.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

class SceneReloadGLTest : public GlContextTest {
protected:
    static void SetUpTestSuite() {
        GlContextTest::SetUpTestSuite();
        if (window_ == nullptr) {
            return;
        }
        // A folder of this process's own: CTest runs each test in a process of its own, side by side.
        folder_ = std::make_unique<TempFolder>("orvanel-scene-reload");
        if (!folder_->Made()) {
            return;
        }
        path_ = folder_->Utf8("DurEdodu.glsl");
        Write(ProgramFile());
        theScene.shaderFile = path_;
        SetFixedGlState();
        StartScene(window_);
        theScene.runAnimation = false;
    }

    void SetUp() override {
        GlContextTest::SetUp();
        // The objects a reload makes, seen through GLEW's entry points.
        made_.emplace();
    }
    void TearDown() override {
        made_.reset();
        Write(ProgramFile());
        ASSERT_TRUE(Reload(nullptr));
    }

    static void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    // ReloadShaders, with what it printed. The new programs get their
    // projection from the reload itself, so equal frames show it came.
    static bool Reload(std::string* messages) {
        testing::internal::CaptureStderr();
        const bool switched = ReloadShaders();
        const std::string err = testing::internal::GetCapturedStderr();
        if (messages != nullptr) {
            *messages = err;
        }
        return switched;
    }

    // One frame of the paused scene; a frame that shows nothing fails the
    // test, since two of them would compare equal.
    static std::vector<std::uint8_t> Frame() {
        RenderScene();
        return LitFramePixels();
    }

    static void TearDownTestSuite() {
        folder_.reset();
        GlContextTest::TearDownTestSuite();
    }

    static std::unique_ptr<TempFolder> folder_;
    static std::string path_;
    std::optional<CreationRecorder> made_;
};

std::unique_ptr<TempFolder> SceneReloadGLTest::folder_;
std::string SceneReloadGLTest::path_;

TEST_F(SceneReloadGLTest, AReloadSwitchesToNewProgramsAndDeletesTheOld) {
    const std::vector<std::uint8_t> before = Frame();
    const GLuint oldGouraud = theScene.programGouraud, oldPhong = theScene.programPhong;
    const GLuint buffer = phState().phUniformBuffer;
    std::string err;
    ASSERT_TRUE(Reload(&err)) << err;
    EXPECT_EQ("", err);
    ASSERT_EQ(2u, made_->Programs().size());
    EXPECT_EQ(made_->Programs()[0], theScene.programGouraud);
    EXPECT_EQ(made_->Programs()[1], theScene.programPhong);
    EXPECT_EQ(theScene.programGouraud, theScene.currentProgram);
    EXPECT_EQ(glGetUniformLocation(theScene.currentProgram, kModelviewUniform), theScene.modelviewLoc);
    EXPECT_FALSE(glIsProgram(oldGouraud) || glIsProgram(oldPhong)) << "the old programs are deleted";
    EXPECT_EQ(buffer, phState().phUniformBuffer) << "an unchanged layout keeps its buffer";
    EXPECT_EQ(before, Frame());

    // P's program is the one chosen after a reload as well.
    theScene.useGouraud = false;
    ASSERT_TRUE(Reload(&err)) << err;
    EXPECT_EQ(theScene.programPhong, theScene.currentProgram);
    theScene.useGouraud = true;
    ASSERT_TRUE(Reload(&err)) << err;
}

TEST_F(SceneReloadGLTest, AFailedReloadDeletesWhatItMadeAndKeepsTheScene) {
    const std::vector<std::uint8_t> before = Frame();
    const struct {
        unsigned int programGouraud, programPhong, currentProgram;
        int modelviewLoc;
    } kept = {theScene.programGouraud, theScene.programPhong, theScene.currentProgram, theScene.modelviewLoc};
    const std::size_t blocks = GlShaderMgr::BlockTable().size();
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"a syntax error", Edited(ProgramFile(), "fragColor = applyTextureMap(vec4(litColor, 1.0));", "fragColor ="),
         "GlShaderMgr compilation::Shader compilation failed!\n"},
        {"a block missing", Edited(ProgramFile(), "#beginglsl codeblock applyTextureMap", "#beginglsl codeblock other"),
         "GlShaderMgr::CompileShader: No shader with name 'applyTextureMap."},
        {"a block without its lights", Edited(ProgramFile(), "uniform phLightArray", "uniform phLightList"),
         "phRegisterShaderProgram: Required uniform block is missing!\n"},
        {"a file that ends inside a block", ProgramFile() + "#beginglsl codeblock open\n",
         "Unexpected EOF encountered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made_->Clear();
        Write(c.file);
        std::string err;
        EXPECT_FALSE(Reload(&err));
        EXPECT_NE(std::string::npos, err.find(c.message)) << err;
        for (GLuint shader : made_->Shaders()) {
            EXPECT_FALSE(glIsShader(shader)) << "shader " << shader;
        }
        for (GLuint program : made_->Programs()) {
            EXPECT_FALSE(glIsProgram(program)) << "program " << program;
        }
        EXPECT_EQ(kept.programGouraud, theScene.programGouraud);
        EXPECT_EQ(kept.programPhong, theScene.programPhong);
        EXPECT_EQ(kept.currentProgram, theScene.currentProgram);
        EXPECT_EQ(kept.modelviewLoc, theScene.modelviewLoc);
        EXPECT_EQ(blocks, GlShaderMgr::BlockTable().size());
        EXPECT_EQ(before, Frame()) << "the picture goes on unchanged";
    }
}

TEST_F(SceneReloadGLTest, AUniformBlockThatGainsAMemberIsLearnedAgain) {
    const std::vector<std::uint8_t> before = Frame();
    const phModuleState old = phState();
    // std140 keeps every member of a block active, used or not: the new one
    // moves the others on by 16 bytes.
    Write(Edited(ProgramFile(), "layout(std140) uniform phGlobal {", "layout(std140) uniform phGlobal {\n    vec4 Tint;"));
    std::string err;
    ASSERT_TRUE(Reload(&err)) << err;
    const phModuleState& s = phState();
    EXPECT_NE(old.phUniformBuffer, s.phUniformBuffer);
    EXPECT_FALSE(glIsBuffer(old.phUniformBuffer)) << "the old buffer is deleted";
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(old.phGlobalMemberOffsets[i] + 16, s.phGlobalMemberOffsets[i]) << phGlobalMemberNames[i];
    }

    // The buffer as the new programs read it: the settings at their new offsets.
    GLint size = 0;
    glBindBuffer(GL_UNIFORM_BUFFER, s.phUniformBuffer);
    glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, size, bytes.data());
    float ambient[3] = {};
    std::int32_t lights = 0;
    std::memcpy(ambient, &bytes[static_cast<std::size_t>(s.phGlobalMemberOffsets[0])], sizeof ambient);
    std::memcpy(&lights, &bytes[static_cast<std::size_t>(s.phGlobalMemberOffsets[1])], sizeof lights);
    EXPECT_EQ(0.2f, ambient[0]);
    EXPECT_EQ(0.2f, ambient[2]);
    EXPECT_EQ(1, lights);
    EXPECT_EQ(before, Frame()) << "the frame reads every value where it now is";
}

// The teardown mirrors the setup: everything the scene made in OpenGL is
// deleted, and the scene set up again draws the same frame.
TEST_F(SceneReloadGLTest, TheTeardownDeletesTheScenesObjectsAndASetupDrawsAgain) {
    const std::vector<std::uint8_t> before = Frame();
    const GLuint programs[2] = {theScene.programGouraud, theScene.programPhong};
    const GLuint buffer = phState().phUniformBuffer;
    const GLuint vertexArray = theScene.theSphere.GetVao();
    const GLuint sphereBuffers[2] = {theScene.theSphere.GetVbo(), theScene.theSphere.GetEbo()};
    std::vector<GLuint> shaders;
    for (GLuint program : programs) {
        GLuint attached[4] = {};
        GLsizei count = 0;
        glGetAttachedShaders(program, 4, &count, attached);
        ASSERT_EQ(2, count);
        shaders.insert(shaders.end(), attached, attached + count);
    }
    TeardownScene();
    EXPECT_FALSE(theScene.built);
    for (GLuint program : programs) {
        EXPECT_FALSE(glIsProgram(program)) << program;
    }
    for (GLuint shader : shaders) {
        EXPECT_FALSE(glIsShader(shader)) << shader;
    }
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_FALSE(glIsVertexArray(vertexArray));
    EXPECT_FALSE(glIsBuffer(sphereBuffers[0]) || glIsBuffer(sphereBuffers[1]));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    TeardownScene();  // a second one finds nothing to do
    EXPECT_EQ(GL_NO_ERROR, glGetError());

    testing::internal::CaptureStderr();
    StartScene(window_);
    EXPECT_EQ("", testing::internal::GetCapturedStderr()) << "the setup starts from an empty block table";
    theScene.runAnimation = false;
    EXPECT_TRUE(theScene.built);
    EXPECT_EQ(before, Frame());
}
