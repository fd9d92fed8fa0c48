// Compilation and linking against the real driver. Counting wrappers around
// GLEW's entry points show how often the driver was asked to compile, and
// which objects were made; replacing them shows the allocation failures.
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lighting/ProgramBlocks.h"
#include "messages/Messages.h"
#include "shaders/GlShaderMgr.h"
#include "tests/shaders/ShaderFileFixture.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/GlewHook.h"
#include "tests/support/ProgramFile.h"

namespace {

// The blocks differ in what each one lacks. vs needs place() from placeLib; vsBody also needs the
// version block put before it; vsAlone and fs are complete. vsBroken misses a semicolon, so it
// fails to compile, while fsNeedsLib declares shade() without a body, so it compiles and fails
// only at the link. fsOpen has no end line and must stay last, since anything added after it would
// become part of its text.
const char kBlocks[] =
    "#beginglsl vertexshader vs\n"
    "#version 330 core\n"
    "layout(location = 0) in vec3 vertPos;\n"
    "vec4 place(vec3 p);\n"
    "void main() { gl_Position = place(vertPos); }\n"
    "#endglsl\n"
    "#beginglsl codeblock placeLib\n"
    "vec4 place(vec3 p) { return vec4(p, 1.0); }\n"
    "#endglsl\n"
    "#beginglsl codeblock version\n"
    "#version 330 core\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsBody\n"
    "layout(location = 0) in vec3 vertPos;\n"
    "vec4 place(vec3 p);\n"
    "void main() { gl_Position = place(vertPos); }\n"
    "#endglsl\n"
    "#beginglsl codeblock otherLib\n"
    "float unused() { return 0.0; }\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsAlone\n"
    "#version 330 core\n"
    "void main() { gl_Position = vec4(0.0); }\n"
    "#endglsl\n"
    "#beginglsl vertexshader vsBroken\n"
    "#version 330 core\n"
    "void main() { gl_Position = vec4(0.0) }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fs\n"
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(1.0); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fsNeedsLib\n"
    "#version 330 core\n"
    "out vec4 color;\n"
    "vec4 shade();\n"
    "void main() { color = shade(); }\n"
    "#endglsl\n"
    "#beginglsl fragmentshader fsOpen\n"
    "#version 330 core\n"
    "out vec4 color;\n"
    "void main() { color = vec4(0.5); }\n";  // left open at the end of the file

// A global, because the wrapper is a plain function pointer and can't carry state of its own.
// SetUp sets it back to 0, so each test counts from its own start.
int compiles = 0;

// Counts the request and then passes it on, so the driver still compiles and the shader's status
// and log are real.
void GLAPIENTRY CountingCompileShader(GLuint shader) {
    compiles++;
    GlewHook<glCompileShader>::Real()(shader);
}
// 0 is what OpenGL itself returns when it can't create a shader or program, so these two stand for
// an allocation failure without needing one to happen.
GLuint GLAPIENTRY FailingCreateShader(GLenum) { return 0; }
GLuint GLAPIENTRY FailingCreateProgram() { return 0; }

}  // namespace

// Each test starts with kBlocks loaded in the block table, a compile count of 0 and a fresh record
// of the objects created. Compile and Link call the manager and return its standard error, so that
// a test can compare the whole text: an empty string means that nothing was reported.
class GlShaderMgrGLTest : public GlContextTest {
protected:
    void SetUp() override {
        GlContextTest::SetUp();
        files_ = std::make_unique<ShaderFileFixture>();
        // The result isn't checked, as the open block at the end makes the load report an error.
        // What counts is that no line was called invalid and that fsOpen reached the table.
        bool result = false;
        // The file ends inside a block, which reports an error but keeps the block.
        const std::string err = files_->Load(files_->Write("blocks.glsl", kBlocks), &result);
        ASSERT_EQ(std::string::npos, err.find("Invalid")) << err;
        // FindShdrInfo returns the table's size for a name it doesn't have, so being unequal to
        // the size means found.
        ASSERT_NE(GlShaderMgr::BlockTable().size(), GlShaderMgr::FindShdrInfo("fsOpen"));
        // The wrappers go in after the load, and the count is cleared last, so a test sees only
        // what it causes itself.
        compileShader_.emplace(CountingCompileShader);
        created_.emplace();
        compiles = 0;
    }
    void TearDown() override {
        compileShader_.reset();
        created_.reset();
        files_.reset();
    }

    // CompileShader of the names, returning what it printed.
    std::string Compile(std::vector<const char*> names, GLuint* shader, int count = -2) {
        // The default count of -2 stands for the number of names, which leaves 0 and -1 free to be
        // passed on as real counts. Google Test allows one capture of standard error at a time, so
        // this can't be called while another is open.
        testing::internal::CaptureStderr();
        *shader = GlShaderMgr::CompileShader(count == -2 ? static_cast<int>(names.size()) : count,
                                             names.data());
        return testing::internal::GetCapturedStderr();
    }
    std::string Link(std::vector<GLuint> shaders, GLuint* program) {
        // An empty list is passed on with a count of 0, which is how the test of refused links
        // reaches the message for no shaders.
        testing::internal::CaptureStderr();
        *program = GlShaderMgr::LinkShaderProgram(static_cast<int>(shaders.size()), shaders.data());
        return testing::internal::GetCapturedStderr();
    }
    // An unknown name gives the table's size as its index, and at() then throws instead of reading
    // past the end. The reference belongs to the table in use at the call; copy what must outlast
    // a change of table.
    const ShdrInfo& Record(const char* name) {
        return GlShaderMgr::BlockTable().at(GlShaderMgr::FindShdrInfo(name));
    }

    std::unique_ptr<ShaderFileFixture> files_;
    std::optional<GlewHook<glCompileShader>> compileShader_;
    std::optional<CreationRecorder> created_;
};

// A typed block compiled alone leaves its shader in its own record, and the second call returns
// that one without asking the driver. Hence one compile for two calls, and no new record.
TEST_F(GlShaderMgrGLTest, ASingleTypedBlockIsCompiledOnce) {
    const std::size_t records = GlShaderMgr::BlockTable().size();
    GLuint first = 0, second = 0;
    EXPECT_EQ("", Compile({"vsAlone"}, &first));
    EXPECT_EQ("", Compile({"vsAlone"}, &second));
    ASSERT_NE(0u, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, compiles);
    EXPECT_EQ(first, Record("vsAlone").shaderId);
    EXPECT_EQ(records, GlShaderMgr::BlockTable().size());
    EXPECT_TRUE(glIsShader(first));
}

// A list of several blocks isn't looked up again: each call compiles anew and appends a record
// that holds only the shader. The version block leads because GLSL wants #version before other
// code; placeLib may follow its use because vsBody declares place() itself.
TEST_F(GlShaderMgrGLTest, ARepeatedListGivesTwoShadersAndTwoUnnamedRecords) {
    const std::size_t records = GlShaderMgr::BlockTable().size();
    GLuint first = 0, second = 0;
    // The typed block need not come first.
    EXPECT_EQ("", Compile({"version", "vsBody", "placeLib"}, &first));
    EXPECT_EQ("", Compile({"version", "vsBody", "placeLib"}, &second));
    ASSERT_NE(0u, first);
    ASSERT_NE(0u, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(2, compiles);
    const auto& table = GlShaderMgr::BlockTable();
    ASSERT_EQ(records + 2, table.size());
    // With n records before, index n holds the first shader and n + 1 the second, in the order of
    // the calls.
    for (std::size_t k = 0; k < 2; k++) {
        const ShdrInfo& unnamed = table[records + k];
        EXPECT_EQ(0, unnamed.shaderType);
        EXPECT_EQ("", unnamed.name);
        EXPECT_EQ("", unnamed.sourceText);
        EXPECT_EQ(k == 0 ? first : second, unnamed.shaderId);
    }
    EXPECT_EQ(0u, Record("vsBody").shaderId) << "only a block compiled alone keeps its shader";

    // The empty name now belongs to the first unnamed record, so a nameless
    // begin line in a later file is a duplicate.
    EXPECT_EQ(records, GlShaderMgr::FindShdrInfo(""));
    // Starts as true, so the false expected below must have been written by the load.
    bool result = true;
    const std::string path = files_->Write("nameless.glsl", "#beginglsl codeblock\n#endglsl\n");
    EXPECT_EQ("GlShaderMgr::AllocateShdrInfo: Duplicated shader code block name `'.\n"
              "     Error on line 1 of " + path + ".\n",
              files_->Load(path, &result));
    EXPECT_FALSE(result);
}

// A refused list must leave no trace: no compile, no object created and no record added. Names are
// checked from the front and the first fault decides the message, so an unknown name before an
// empty one is reported as unknown. A lone code block has a message of its own, while two of them
// get the general one about the missing type. With a count of 0 or -1 the names aren't read, so
// even the valid vs gives that general message.
TEST_F(GlShaderMgrGLTest, RefusedListsAreReportedBeforeCompiling) {
    const struct {
        const char* name;
        std::vector<const char*> names;
        int count;  // -2: the number of names
        const char* message;
    } cases[] = {
        {"empty name", {""}, -2, "GlShaderMgr::CompileShader: Null shader name not permitted.\n"},
        {"null name", {"vs", nullptr}, -2,
         "GlShaderMgr::CompileShader: Null shader name not permitted.\n"},
        {"no such block", {"nowhere"}, -2, "GlShaderMgr::CompileShader: No shader with name 'nowhere.\n"},
        {"names are checked in order", {"nowhere", ""}, -2,
         "GlShaderMgr::CompileShader: No shader with name 'nowhere.\n"},
        {"names match with case", {"VS"}, -2, "GlShaderMgr::CompileShader: No shader with name 'VS.\n"},
        {"two typed blocks", {"vs", "placeLib", "fs"}, -2,
         "GlShaderMgr::CompileShader: Found two code blocks specifying shader type: should be exactly one!\n"},
        {"the same typed block twice", {"vsAlone", "vsAlone"}, -2,
         "GlShaderMgr::CompileShader: Found two code blocks specifying shader type: should be exactly one!\n"},
        {"one code block", {"placeLib"}, -2,
         "GlShaderMgr::CompileShader: Cannot compile code block 'placeLib' by itself!\n"},
        {"code blocks only", {"placeLib", "otherLib"}, -2,
         "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to compile!\n"},
        {"count 0", {"vs"}, 0,
         "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to compile!\n"},
        {"negative count", {"vs"}, -1,
         "GlShaderMgr::CompileShader: No code block specifies the shader type. Unable to compile!\n"},
    };
    const std::size_t records = GlShaderMgr::BlockTable().size();
    for (const auto& c : cases) {
        // Starts at 1, a value that a refusal must replace with 0.
        GLuint shader = 1;
        EXPECT_EQ(c.message, Compile(c.names, &shader, c.count)) << c.name;
        EXPECT_EQ(0u, shader) << c.name;
    }
    EXPECT_EQ(0, compiles);
    EXPECT_TRUE(created_->Made().empty());
    EXPECT_EQ(records, GlShaderMgr::BlockTable().size());
}

// The driver's log differs between drivers, so only the text round it is compared exactly: the
// heading before and the list of block names after, in the order they were passed.
TEST_F(GlShaderMgrGLTest, ACompileErrorPrintsTheLogThenTheBlockNames) {
    GLuint shader = 1;
    const std::string err = Compile({"placeLib", "vsBroken", "otherLib"}, &shader);
    EXPECT_EQ(0u, shader);
    const std::string head = "GlShaderMgr compilation::Shader compilation failed!\n";
    const std::string tail = "\n   Above errors from compiling: placeLib, vsBroken, otherLib.\n";
    // The length must exceed head and tail together, which shows that there is a log between them
    // and keeps the subtraction below from wrapping round.
    ASSERT_GT(err.size(), head.size() + tail.size()) << err;
    EXPECT_EQ(head, err.substr(0, head.size()));
    EXPECT_EQ(tail, err.substr(err.size() - tail.size()));
    EXPECT_NE(std::string::npos, err.find("error")) << "the driver's info log: " << err;
    ASSERT_EQ(1u, created_->Made().size());
    EXPECT_FALSE(glIsShader(created_->Made()[0])) << "the failed shader is deleted";

    // A failed single block keeps no shader and compiles again when asked again.
    Compile({"vsBroken"}, &shader);
    // Three compiles in all: one for the list above and two here. A failure leaves the record's
    // shader at 0, so there is nothing to return the second time.
    Compile({"vsBroken"}, &shader);
    EXPECT_EQ(3, compiles);
    EXPECT_EQ(0u, Record("vsBroken").shaderId);
}

TEST_F(GlShaderMgrGLTest, AShaderObjectThatCannotBeCreated) {
    // This hook ends with the test body, before TearDown takes off the fixture's own.
    GlewHook<glCreateShader> failing(FailingCreateShader);
    GLuint shader = 1;
    EXPECT_EQ("GlShaderMgr compilation: Not a shader! Possibly an allocation error.\n"
              "   Above errors from compiling: vsAlone.\n",
              Compile({"vsAlone"}, &shader));
    EXPECT_EQ(0u, shader);
    EXPECT_EQ(0u, Record("vsAlone").shaderId);
}

// An empty error text alone would not show that the block's last line came through. That line
// holds main, which the link needs, so the fragment shader is linked with a vertex shader as well.
TEST_F(GlShaderMgrGLTest, ABlockLeftOpenAtTheEndOfTheFileStillCompiles) {
    GLuint vertex = 0, fragment = 0, program = 0;
    EXPECT_EQ("", Compile({"vsAlone"}, &vertex));
    EXPECT_EQ("", Compile({"fsOpen"}, &fragment));
    ASSERT_NE(0u, fragment);
    EXPECT_EQ("", Link({vertex, fragment}, &program));
    EXPECT_TRUE(glIsProgram(program));
}

TEST_F(GlShaderMgrGLTest, Linking) {
    GLuint vs = 0, vsAlone = 0, fs = 0, fsNeedsLib = 0;
    Compile({"vs", "placeLib"}, &vs);
    Compile({"vsAlone"}, &vsAlone);
    Compile({"fs"}, &fs);
    Compile({"fsNeedsLib"}, &fsNeedsLib);
    ASSERT_TRUE(vs && vsAlone && fs && fsNeedsLib);
    // Forgets the four shaders made above, so that the check after the refused lists sees only
    // what linking creates.
    created_->Clear();

    // The check stops at the first bad shader: 0 followed by two vertex shaders gives the message
    // about validity and not the one about equal types.
    const char kInvalid[] = "GlShaderMgr::check_ok_to_link: Shader is not valid or did not compile. \n";
    const char kSameType[] = "GlShaderMgr::check_ok_to_link: Cannot link with two shaders of the same type!\n";
    const struct {
        const char* name;
        std::vector<GLuint> shaders;
        const char* message;
    } refused[] = {
        {"a 0 second shader", {vs, 0}, kInvalid},
        {"a bad first shader stops the check", {0, vs, vsAlone}, kInvalid},
        {"a program is not a shader", {vs, 0xFFFFu}, kInvalid},
        {"two vertex shaders", {vs, vsAlone}, kSameType},
        {"no shaders", {}, "GlShaderMgr::check_ok_to_link: No shaders to link!\n"},
    };
    for (const auto& c : refused) {
        GLuint program = 1;
        EXPECT_EQ(c.message, Link(c.shaders, &program)) << c.name;
        EXPECT_EQ(0u, program) << c.name;
    }
    EXPECT_TRUE(created_->Made().empty()) << "no program is made for a refused list";

    GLuint program = 0;
    // The fragment shader comes first here, as the order of the stages doesn't matter. Both are
    // still attached after the link, which the reload test relies on to keep old shaders alive.
    EXPECT_EQ("", Link({fs, vs}, &program));
    EXPECT_TRUE(glIsProgram(program));
    GLint attached = 0;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(2, attached);

    // fsNeedsLib declares shade() but nothing defines it.
    created_->Clear();
    const std::string err = Link({vs, fsNeedsLib}, &program);
    EXPECT_EQ(0u, program);
    const std::string head = "GlShaderMgr linking: Shader program link failed!\n";
    // Leaves room for at least one character of the driver's log between the heading and the final
    // newline.
    ASSERT_GT(err.size(), head.size() + 1) << err;
    EXPECT_EQ(head, err.substr(0, head.size()));
    EXPECT_EQ('\n', err.back());
    ASSERT_EQ(1u, created_->Made().size());
    EXPECT_FALSE(glIsProgram(created_->Made()[0])) << "the failed program is deleted";

    // Placed last, because from here to the end of the test no program can be created.
    GlewHook<glCreateProgram> failing(FailingCreateProgram);
    EXPECT_EQ("GlShaderMgr linking: Not a shader program! Possibly an allocation error.\n",
              Link({vs, fs}, &program));
    EXPECT_EQ(0u, program);
}

// A reload's table: filled beside the one in use, which stays whole and
// usable when the attempt is dropped, and whose shaders go when the fresh
// one is kept.
TEST_F(GlShaderMgrGLTest, AReloadFillsAFreshTableThatIsKeptOrDroppedWhole) {
    GLuint vsOld = 0, fsOld = 0, program = 0;
    Compile({"vs", "placeLib"}, &vsOld);
    Compile({"fs"}, &fsOld);
    ASSERT_EQ("", Link({vsOld, fsOld}, &program));
    const std::size_t oldSize = GlShaderMgr::BlockTable().size();
    // Copied out of the record, since the table it lives in is about to be set aside.
    const std::string oldFs = Record("fs").sourceText;

    // The same names again: a fresh table has none of the old ones.
    const char kBroken[] =
        "#beginglsl vertexshader vs\n#version 330 core\nvoid main() { gl_Position = vec4(0.0) }\n#endglsl\n"
        "#beginglsl fragmentshader fs\n#version 330 core\nout vec4 c;\nvoid main() { c = vec4(0.0); }\n#endglsl\n";
    // From here BlockTable, the loader and CompileShader work on the new, empty table, so vs and
    // fs may be defined again without counting as duplicates.
    GlShaderMgr::BeginFreshTable();
    EXPECT_TRUE(GlShaderMgr::BlockTable().empty());
    bool result = false;
    // Loading only stores the text, so the missing semicolon goes unnoticed until vs is compiled.
    EXPECT_EQ("", files_->Load(files_->Write("broken.glsl", kBroken), &result));
    EXPECT_TRUE(result);
    // Each starts at the opposite of what is expected. fs is compiled first and succeeds, so that
    // the failed attempt has a shader to delete when it is dropped.
    GLuint fsNew = 0, vsNew = 1;
    Compile({"fs"}, &fsNew);
    Compile({"vs"}, &vsNew);
    ASSERT_NE(0u, fsNew);
    EXPECT_EQ(0u, vsNew);
    GlShaderMgr::DropFreshTable();
    EXPECT_FALSE(glIsShader(fsNew)) << "what the failed attempt made is deleted";
    EXPECT_EQ(oldSize, GlShaderMgr::BlockTable().size());
    EXPECT_EQ(oldFs, Record("fs").sourceText);
    EXPECT_TRUE(glIsShader(vsOld) && glIsShader(fsOld));
    GLuint again = 0;
    Compile({"fs"}, &again);
    EXPECT_EQ(fsOld, again) << "the old table still knows its shaders";
    // Linking again makes the driver use the attached shaders once more, which shows more than
    // asking for the status of the earlier link.
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked) << "the old program is still usable";

    // Has vs alone, so that a kept table of one record, without placeLib, proves that the old
    // blocks were replaced and not merged.
    const char kGood[] =
        "#beginglsl vertexshader vs\n#version 330 core\nvoid main() { gl_Position = vec4(1.0); }\n#endglsl\n";
    GlShaderMgr::BeginFreshTable();
    EXPECT_EQ("", files_->Load(files_->Write("good.glsl", kGood), &result));
    GLuint vsKept = 0;
    Compile({"vs"}, &vsKept);
    ASSERT_NE(0u, vsKept);
    GlShaderMgr::KeepFreshTable();
    EXPECT_FALSE(GlShaderMgr::FreshTableOpen());
    EXPECT_EQ(1u, GlShaderMgr::BlockTable().size());
    EXPECT_EQ(GlShaderMgr::BlockTable().size(), GlShaderMgr::FindShdrInfo("placeLib"));
    EXPECT_TRUE(glIsShader(vsKept));
    // The old shaders are deleted; the program they are attached to keeps
    // them until it goes itself.
    for (GLuint shader : {vsOld, fsOld}) {
        // The shader can still be asked because the program holds it: OpenGL only marks an
        // attached shader for deletion. Deleting the program below lets both go.
        GLint deleted = GL_FALSE;
        glGetShaderiv(shader, GL_DELETE_STATUS, &deleted);
        EXPECT_TRUE(deleted);
    }
    glDeleteProgram(program);
    EXPECT_FALSE(glIsShader(vsOld) || glIsShader(fsOld));
}

// The program's own file with one error put in: the driver numbers the lines
// of each shader's joined blocks, and the manager places them back at the
// file's line, for both programs, after the driver's log; on standard error
// only once asked for, so that a plain start prints what it always has.
TEST_F(GlShaderMgrGLTest, CompileErrorsArePlacedAtTheFilesLines) {
    std::string file = ProgramFile();
    // An undeclared name on line 257, in the lighting block both programs use.
    const std::string line257 = "        float NdotL = dot(N, l);\n";
    std::size_t at = 0;
    for (int line = 1; line < 257; line++) {
        at = file.find('\n', at) + 1;
    }
    ASSERT_EQ(line257, file.substr(at, line257.size())) << "the shader file has moved; pick the line anew";
    // The new text stays on one line, so the line numbers after it don't shift.
    file.replace(at, line257.size(), "        float NdotL = dot(N, lx);\n");

    // Removes the blocks that SetUp loaded, so that the names in the program's file can't meet
    // them as duplicates.
    GlShaderMgr::ClearBlockTable();
    bool loaded = false;
    const std::string path = files_->Write("DurEdodu.glsl", file);
    files_->Load(path, &loaded);
    ASSERT_TRUE(loaded);
    for (const phProgramBlocks* program : {&phGouraudBlocks, &phPhongBlocks}) {
        // The lighting block is in the vertex shader for Gouraud and in the fragment shader for
        // Phong, so each program is tested with the stage that contains the error.
        const phBlockList& withLighting = program == &phGouraudBlocks ? program->vertex : program->fragment;
        // The placed lines are collected in both rounds; the setting decides only whether they are
        // also printed.
        for (bool printed : {false, true}) {
            PrintFileLines(printed);
            testing::internal::CaptureStderr();
            std::vector<std::string> placed;
            {
                MessageCollector messages;
                // Called directly and not through Compile, which would open a second capture of
                // standard error inside this one.
                EXPECT_EQ(0u, GlShaderMgr::CompileShader(withLighting.count, withLighting.names));
                placed = messages.FileLines();
            }
            const std::string err = testing::internal::GetCapturedStderr();
            // Set back before the first assertion that can leave the test, so a failure doesn't
            // carry the setting into later tests.
            PrintFileLines(false);
            ASSERT_FALSE(placed.empty()) << err;
            // Mesa follows the error with the candidates it tried, at the
            // same place: notes that explain it, not errors of their own.
            EXPECT_EQ(path + ":257: error: ", placed[0].substr(0, path.size() + 13)) << err;
            int candidates = 0;
            for (const std::string& line : placed) {
                // The 6 is the length of \":257: \", and the 13 above is that of \":257: error:
                // \"; both must change if the line number gets more digits.
                ASSERT_EQ(path + ":257: ", line.substr(0, path.size() + 6)) << err;
                const std::string what = line.substr(path.size() + 6);
                // A candidate is known by the signature of dot() in its text, and must be marked
                // as a note; any other line must be an error.
                const bool candidate = what.find("float dot(") != std::string::npos;
                candidates += candidate ? 1 : 0;
                EXPECT_EQ(candidate ? "note: " : "error: ", what.substr(0, candidate ? 6 : 7)) << line;
            }
            EXPECT_GT(candidates, 0) << err;
            EXPECT_NE(std::string::npos, placed[0].find("lx")) << placed[0];
            // The search for the placed line starts at the list of block names, so nothing in the
            // driver's log before it can be taken for one.
            const std::size_t names = err.find("   Above errors from compiling: ");
            ASSERT_NE(std::string::npos, names) << err;
            EXPECT_EQ(printed, err.find(path + ":257: error: ", names) != std::string::npos)
                << "the placed lines follow the driver's log only when asked for:\n" << err;
        }
    }
}
