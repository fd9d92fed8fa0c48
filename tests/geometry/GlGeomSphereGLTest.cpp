// The sphere's OpenGL objects against the real driver: buffer sizes and
// contents, the vertex array's layout, lazy rebuilds under the same names,
// the draw, an unmappable buffer, and the objects' end; and the same of a
// shape's mesh (GlGeomMesh).
#include "gl/GlApi.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geometry/GlGeomMesh.h"
#include "geometry/GlGeomSphere.h"
#include "tests/support/GlContextTest.h"
#include "tests/support/GlewHook.h"

namespace {

// The element-array binding is part of the bound vertex array's state, so call this helper,
// BufferMapped and ReadBuffer with no vertex array bound; otherwise the closing bind of 0 would
// take that array's index buffer away. A failed query leaves -1, which matches no expected size.
GLint BufferSize(GLenum target, GLuint buffer) {
    GLint size = -1;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    glBindBuffer(target, 0);
    return size;
}

bool BufferMapped(GLenum target, GLuint buffer) {
    // Starting at -1 makes a failed query count as mapped, so a check that the buffer is not
    // mapped cannot pass by accident.
    GLint mapped = -1;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_MAPPED, &mapped);
    glBindBuffer(target, 0);
    return mapped != GL_FALSE;
}

// Reads the whole buffer as elements of T, the count coming from the buffer's own size: 5808 bytes
// give 1452 floats. Comparing the result with a host vector therefore checks length as well as
// contents.
template <typename T>
std::vector<T> ReadBuffer(GLenum target, GLuint buffer) {
    std::vector<T> data(static_cast<size_t>(BufferSize(target, buffer)) / sizeof(T));
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
    glBindBuffer(target, 0);
    return data;
}

// Attribute state belongs to the vertex array, so the array is bound for the query and unbound
// after it. A value still at -1 equals neither GL_TRUE nor GL_FALSE.
GLint AttribState(GLuint vao, GLuint location, GLenum what) {
    GLint value = -1;
    glBindVertexArray(vao);
    glGetVertexAttribiv(location, what, &value);
    glBindVertexArray(0);
    return value;
}

// A program that only places vertices, to draw with.
GLuint PlainProgram() {
    // The position is the shader's only input and sits at location 0, which is why the tests pass
    // 0 as the first attribute location.
    const char* vs =
        "#version 330 core\n"
        "layout(location = 0) in vec3 vertPos;\n"
        "void main() { gl_Position = vec4(0.5 * vertPos, 1.0); }\n";
    const char* fs =
        "#version 330 core\n"
        "out vec4 color;\n"
        "void main() { color = vec4(1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, vs},
                                std::pair<GLenum, const char*>{GL_FRAGMENT_SHADER, fs}}) {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // A shader still attached is only marked for deletion, so the program can link with it; it
        // goes when the program is deleted.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// The number of primitives (triangles or lines) that one draw makes.
template <typename Draw>
GLuint PrimitivesDrawn(Draw draw) {
    GLuint query = 0, primitives = 0;
    glGenQueries(1, &query);
    // This query counts primitives as they are assembled, before clipping and rasterization, so
    // the result does not depend on what reaches the framebuffer.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    // Asking for GL_QUERY_RESULT waits until the draw's count is available, so no polling is
    // needed.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    return primitives;
}

// The number of triangles one Render draws.
template <typename Mesh>
GLuint TrianglesDrawn(Mesh& mesh) {
    return PrimitivesDrawn([&] { mesh.Render(); });
}

// Fills host arrays through the sphere's own FillMeshBuffers, with the counts, offsets and stride
// for its present slices and stacks. Comparisons against it thus show that the mesh reached the GL
// buffers intact, not that its geometry is right. The indices vector is resized here, so one
// vector can serve several meshes.
template <typename T>
std::vector<T> HostFill(const GlGeomSphere& sphere, bool normals, bool texcoords, std::vector<unsigned>* indices) {
    const SphereCounts n = SphereCounts::For(sphere.GetNumSlices(), sphere.GetNumStacks(), normals, texcoords);
    std::vector<T> vertices(static_cast<size_t>(n.vertexFloats));
    indices->resize(static_cast<size_t>(n.indices));
    sphere.FillMeshBuffers(vertices.data(), indices->data(), 0, n.normalOffset, n.texOffset, n.strideFloats);
    return vertices;
}

}  // namespace

// Keeps a plain program in use through each test so that Render has something to draw with, and
// fails a test that leaves a GL error pending, even where its own checks passed.
class GlGeomSphereGLTest : public GlContextTest {
protected:
    void SetUp() override {
        // The base set-up must come first, since creating the program needs a current context.
        GlContextTest::SetUp();
        program_ = PlainProgram();
        glUseProgram(program_);
    }
    void TearDown() override {
        glUseProgram(0);
        glDeleteProgram(program_);
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    }
    GLuint program_ = 0;
};

TEST_F(GlGeomSphereGLTest, SceneSphereBuffersHoldTheHostFill) {
    GlGeomSphere sphere;
    // The three locations are position, normal and texture coordinates; -1 leaves an attribute
    // out, so a vertex here is 6 floats, or 24 bytes.
    sphere.InitializeAttribLocations(0, 1, -1);
    ASSERT_NE(0u, sphere.GetVao());
    // With 16 slices and 16 stacks there are 15 rings of 16 vertices and 2 poles: 242 vertices of
    // 24 bytes make 5808. The 2 * 16 * 15 = 480 triangles need 1440 indices of 4 bytes, which make
    // 5760.
    EXPECT_EQ(5808, BufferSize(GL_ARRAY_BUFFER, sphere.GetVbo()));
    EXPECT_EQ(5760, BufferSize(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));

    std::vector<unsigned> indices;
    const std::vector<float> vertices = HostFill<float>(sphere, true, false, &indices);
    const std::vector<float> vbo = ReadBuffer<float>(GL_ARRAY_BUFFER, sphere.GetVbo());
    ASSERT_EQ(vertices.size(), vbo.size());
    // The bytes are compared, not the float values, so even 0.0 against -0.0 would count as a
    // difference.
    EXPECT_EQ(0, std::memcmp(vertices.data(), vbo.data(), vbo.size() * sizeof(float)));
    EXPECT_EQ(indices, ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));

    // The vertex array records the element buffer and both attributes.
    glBindVertexArray(sphere.GetVao());
    GLint ebo = 0;
    // While a vertex array is bound, this binding is the one recorded in it, which is what an
    // indexed draw will use.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &ebo);
    glBindVertexArray(0);
    EXPECT_EQ(static_cast<GLint>(sphere.GetEbo()), ebo);
    for (GLuint loc : {0u, 1u}) {
        EXPECT_EQ(GL_TRUE, AttribState(sphere.GetVao(), loc, GL_VERTEX_ATTRIB_ARRAY_ENABLED)) << loc;
        EXPECT_EQ(24, AttribState(sphere.GetVao(), loc, GL_VERTEX_ATTRIB_ARRAY_STRIDE)) << loc;
        EXPECT_EQ(3, AttribState(sphere.GetVao(), loc, GL_VERTEX_ATTRIB_ARRAY_SIZE)) << loc;
    }
    GLvoid* normalAt = nullptr;
    glBindVertexArray(sphere.GetVao());
    glGetVertexAttribPointerv(1, GL_VERTEX_ATTRIB_ARRAY_POINTER, &normalAt);
    glBindVertexArray(0);
    // With a vertex buffer attached the pointer is a byte offset: the normal starts after 3
    // position floats, at 12.
    EXPECT_EQ(reinterpret_cast<GLvoid*>(12), normalAt);
    EXPECT_EQ(GL_FALSE, AttribState(sphere.GetVao(), 2, GL_VERTEX_ATTRIB_ARRAY_ENABLED));

    // Nothing is left bound.
    GLint bound[3] = {-1, -1, -1};
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound[0]);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound[1]);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound[2]);
    // Binding names are not negative, so with the three queries answered the sum is 0 only if all
    // three are 0.
    EXPECT_EQ(0, bound[0] + bound[1] + bound[2]);
}

TEST_F(GlGeomSphereGLTest, RebuildsLazilyUnderTheSameNames) {
    GlGeomSphere sphere;
    sphere.InitializeAttribLocations(0, 1, -1);
    const GLuint names[3] = {sphere.GetVao(), sphere.GetVbo(), sphere.GetEbo()};

    // A marker in the vertex buffer survives every Render that needs no rebuild.
    const float marker = 1234.5f;
    // The marker replaces the first vertex's x. A rebuild would write the mesh's own value over
    // it, which makes an unneeded refill visible even though sizes and names would stay the same.
    glBindBuffer(GL_ARRAY_BUFFER, sphere.GetVbo());
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof marker, &marker);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Asking for the size the sphere already has must not mark it for rebuilding.
    sphere.Remesh(16, 16);
    EXPECT_EQ(480u, TrianglesDrawn(sphere));
    EXPECT_EQ(marker, ReadBuffer<float>(GL_ARRAY_BUFFER, sphere.GetVbo())[0]) << "rebuilt needlessly";

    // Requests are held to 3 through 255, so 2 becomes 3 and 300 becomes 255. Bytes are 24 * (2 +
    // (n - 1) * n): for 8 that is 24 * 58 = 1392, for 255 it is 24 * 64772. The order makes the
    // buffers both grow and shrink.
    const struct {
        int request, count;
        GLint vertexBytes;
    } steps[] = {{32, 32, 23856}, {8, 8, 1392}, {2, 3, 192}, {300, 255, 64772 * 24}, {16, 16, 5808}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.request);
        const GLint before = BufferSize(GL_ARRAY_BUFFER, sphere.GetVbo());
        sphere.Remesh(step.request, step.request);
        EXPECT_EQ(step.count, sphere.GetNumSlices());
        EXPECT_EQ(step.count, sphere.GetNumStacks());
        EXPECT_EQ(before, BufferSize(GL_ARRAY_BUFFER, sphere.GetVbo())) << "Remesh alone did GL work";

        // The Render inside this count does the pending rebuild, so the buffer sizes may only be
        // checked after it.
        EXPECT_EQ(static_cast<GLuint>(sphere.GetNumElements() / 3), TrianglesDrawn(sphere));
        EXPECT_EQ(step.vertexBytes, BufferSize(GL_ARRAY_BUFFER, sphere.GetVbo()));
        EXPECT_EQ(4 * sphere.GetNumElements(), BufferSize(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));
        EXPECT_EQ(names[0], sphere.GetVao());
        EXPECT_EQ(names[1], sphere.GetVbo());
        EXPECT_EQ(names[2], sphere.GetEbo());
    }
    // The last step is back at 16 by 16, where the marker was written; equality with the host fill
    // shows that it has been overwritten.
    std::vector<unsigned> indices;
    const std::vector<float> vertices = HostFill<float>(sphere, true, false, &indices);
    EXPECT_EQ(vertices, ReadBuffer<float>(GL_ARRAY_BUFFER, sphere.GetVbo()));
    EXPECT_EQ(indices, ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));
}

TEST_F(GlGeomSphereGLTest, NewLocationsDisableTheOldArrays) {
    GlGeomSphere sphere(5, 4);
    sphere.InitializeAttribLocations(0, 1, -1);
    sphere.InitializeAttribLocations(0, -1, 2);
    // The first call enabled location 1. Left enabled, it would go on feeding shaders from a
    // pointer set for the old layout.
    EXPECT_EQ(GL_FALSE, AttribState(sphere.GetVao(), 1, GL_VERTEX_ATTRIB_ARRAY_ENABLED));
    EXPECT_EQ(GL_TRUE, AttribState(sphere.GetVao(), 0, GL_VERTEX_ATTRIB_ARRAY_ENABLED));
    EXPECT_EQ(GL_TRUE, AttribState(sphere.GetVao(), 2, GL_VERTEX_ATTRIB_ARRAY_ENABLED));
    // Position and texture coordinates take 3 + 2 floats, so the stride is 20 bytes.
    EXPECT_EQ(20, AttribState(sphere.GetVao(), 2, GL_VERTEX_ATTRIB_ARRAY_STRIDE));
    EXPECT_EQ(2, AttribState(sphere.GetVao(), 2, GL_VERTEX_ATTRIB_ARRAY_SIZE));
    // Texture coordinates need each ring's first vertex repeated at the seam: 5 slices give 6
    // vertices on each of the 3 rings between 4 stacks. With the 2 poles that is 20 vertices, or
    // 400 bytes.
    EXPECT_EQ(20 * (2 + 3 * 6), BufferSize(GL_ARRAY_BUFFER, sphere.GetVbo()));
}

namespace {

// Set by the test before it installs the hook. The replacement is a plain function with GL's
// signature, so the target to refuse has to reach it through a variable outside it.
GLenum unmappable = 0;

// Returns null for the chosen target only and passes other calls to the real function, so each
// buffer's failure can be tried while the other still maps.
void* GLAPIENTRY MapBufferExcept(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) {
    return target == unmappable ? nullptr : GlewHook<glMapBufferRange>::Real()(target, offset, length, access);
}

}  // namespace

TEST_F(GlGeomSphereGLTest, AnUnmappableBufferIsNeverWrittenThrough) {
    const struct {
        GLenum target;
        const char* message;
    } cases[] = {
        {GL_ARRAY_BUFFER,
         "GlGeomSphere::InitializeAttribLocations: Unable to map the vertex buffer; the sphere "
         "mesh is not filled.\n"},
        {GL_ELEMENT_ARRAY_BUFFER,
         "GlGeomSphere::InitializeAttribLocations: Unable to map the element buffer; the sphere "
         "mesh is not filled.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        GlGeomSphere sphere(6, 6);
        unmappable = c.target;
        std::string err;
        {
            // The hook lasts only for this inner block; the Remesh and Render further down need
            // the real mapping again.
            GlewHook<glMapBufferRange> refusing(MapBufferExcept);
            testing::internal::CaptureStderr();
            sphere.InitializeAttribLocations(0, 1, -1);
            err = testing::internal::GetCapturedStderr();
        }

        EXPECT_EQ(c.message, err);
        // Both buffers are checked in both cases, because refusing one must not leave the other
        // mapped.
        EXPECT_FALSE(BufferMapped(GL_ARRAY_BUFFER, sphere.GetVbo()));
        EXPECT_FALSE(BufferMapped(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));
        // The next rebuild, with mapping back, fills the mesh.
        sphere.Remesh(7, 7);
        // Going from 6 to 7 is a real change of size, so this Render rebuilds the mesh.
        sphere.Render();
        std::vector<unsigned> indices;
        HostFill<float>(sphere, true, false, &indices);
        EXPECT_EQ(indices, ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));
    }
}

TEST_F(GlGeomSphereGLTest, ItsObjectsAreDeletedOnceByTheDestructorOrByDeleteGlObjects) {
    GLuint names[3];
    {
        GlGeomSphere sphere;
        sphere.InitializeAttribLocations(0, 1, -1);
        names[0] = sphere.GetVao();
        names[1] = sphere.GetVbo();
        names[2] = sphere.GetEbo();
        // A generated name counts as a vertex array only once it has been bound, so this also
        // shows that the object was really made.
        ASSERT_TRUE(glIsVertexArray(names[0]));
    }
    EXPECT_FALSE(glIsVertexArray(names[0]));
    EXPECT_FALSE(glIsBuffer(names[1]));
    EXPECT_FALSE(glIsBuffer(names[2]));

    // As the scene's teardown gives them back: at once, and the destructor
    // then leaves alone whatever takes the freed names next.
    GLuint later[2] = {0, 0};
    {
        GlGeomSphere sphere;
        sphere.InitializeAttribLocations(0, 1, -1);
        // Draws the edges first so that the edge buffer exists and its deletion can be checked
        // too.
        sphere.RenderEdges();
        names[0] = sphere.GetVao();
        names[1] = sphere.GetEdgeEbo();
        sphere.DeleteGlObjects();
        EXPECT_FALSE(glIsVertexArray(names[0]));
        EXPECT_FALSE(glIsBuffer(names[1]));
        EXPECT_EQ(0u, sphere.GetVao());
        EXPECT_EQ(0u, sphere.GetEdgeEbo());
        // GL may hand out the names just freed. If the sphere still remembered them, its
        // destructor at the end of this block would delete these new objects. They are bound as
        // well as generated because glIsVertexArray and glIsBuffer are false for names never
        // bound.
        glGenVertexArrays(1, &later[0]);
        glBindVertexArray(later[0]);
        glGenBuffers(1, &later[1]);
        glBindBuffer(GL_ARRAY_BUFFER, later[1]);
        glBindVertexArray(0);
    }
    EXPECT_TRUE(glIsVertexArray(later[0])) << "the destructor deleted an object that was not its own";
    EXPECT_TRUE(glIsBuffer(later[1]));
    glDeleteVertexArrays(1, &later[0]);
    glDeleteBuffers(1, &later[1]);

    // And made again, it draws.
    GlGeomSphere sphere;
    sphere.InitializeAttribLocations(0, 1, -1);
    sphere.DeleteGlObjects();
    sphere.InitializeAttribLocations(0, 1, -1);
    EXPECT_TRUE(glIsVertexArray(sphere.GetVao()));
    EXPECT_EQ(static_cast<GLint>(sphere.GetNumElements() * sizeof(unsigned)),
              BufferSize(GL_ELEMENT_ARRAY_BUFFER, sphere.GetEbo()));
}

// Where the browser cannot draw polygons as lines, the sphere draws its
// triangles' edges from a buffer of their own, and the vertex array keeps
// its triangles' buffer for the next filled draw.
TEST_F(GlGeomSphereGLTest, EdgesDrawFromABufferOfTheirOwn) {
    GlGeomSphere sphere(5, 4);
    sphere.InitializeAttribLocations(0, 1, -1);
    sphere.RenderEdges();
    std::vector<unsigned> triangles;
    HostFill<float>(sphere, true, false, &triangles);
    const std::vector<unsigned> edges =
        GlGeomSphere::EdgeIndices(triangles.data(), static_cast<int>(triangles.size()));
    // Each triangle's 3 indices become 3 edges of 2 indices: 30 triangles have 90 indices and give
    // 180 for the edges.
    ASSERT_EQ(2 * triangles.size(), edges.size());
    glBindVertexArray(sphere.GetVao());
    GLint bound = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    glBindVertexArray(0);
    // RenderEdges has to put the triangles' buffer back in the vertex array, or the next filled
    // draw would read edge indices as triangles.
    EXPECT_EQ(static_cast<GLint>(sphere.GetEbo()), bound);
    const GLuint edgeBuffer = sphere.GetEdgeEbo();
    ASSERT_TRUE(glIsBuffer(edgeBuffer));
    EXPECT_EQ(edges, ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, edgeBuffer));
    // A new mesh gets new edges.
    sphere.Remesh(6, 6);
    sphere.RenderEdges();
    HostFill<float>(sphere, true, false, &triangles);
    // The name saved before the Remesh is read again, so the new edges must have gone into the
    // same buffer.
    EXPECT_EQ(GlGeomSphere::EdgeIndices(triangles.data(), static_cast<int>(triangles.size())),
              ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, edgeBuffer));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

// A shape's mesh makes nothing until its first upload; then its buffers
// hold the host mesh exactly, laid out as the sphere's, it draws every
// triangle or every edge, a new mesh goes into the same names, and its
// objects go once, by DeleteGlObjects or the destructor.
TEST_F(GlGeomSphereGLTest, AShapesMeshHoldsItsHostArraysAndDrawsThem) {
    // Declared outside the block so that the names outlive the mesh and can be tested after its
    // destructor has run.
    GLuint names[4] = {0, 0, 0, 0};
    {
        GlGeomMesh mesh;
        EXPECT_FALSE(mesh.Uploaded());
        EXPECT_EQ(0u, TrianglesDrawn(mesh)) << "nothing to draw before the upload";
        // Deleting before any upload must do no harm, and the mesh must still accept an upload
        // afterwards.
        mesh.DeleteGlObjects();
        const MeshData plane = BuildShape(ShapeKind::kPlane, 2, 3);
        mesh.Upload(plane, 0, 1);
        names[0] = mesh.GetVao();
        names[1] = mesh.GetVbo();
        names[2] = mesh.GetEbo();
        // Unlike the sphere's test, no RenderEdges comes first: the upload itself must have filled
        // the edge buffer.
        names[3] = mesh.GetEdgeEbo();
        ASSERT_TRUE(glIsVertexArray(names[0]));
        EXPECT_EQ(plane.vertices, ReadBuffer<float>(GL_ARRAY_BUFFER, names[1]));
        EXPECT_EQ(plane.indices, ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, names[2]));
        EXPECT_EQ(GlGeomSphere::EdgeIndices(plane.indices.data(), static_cast<int>(plane.indices.size())),
                  ReadBuffer<unsigned>(GL_ELEMENT_ARRAY_BUFFER, names[3]));
        for (GLuint location : {0u, 1u}) {
            EXPECT_EQ(GL_TRUE, AttribState(names[0], location, GL_VERTEX_ATTRIB_ARRAY_ENABLED)) << location;
            EXPECT_EQ(24, AttribState(names[0], location, GL_VERTEX_ATTRIB_ARRAY_STRIDE)) << location;
        }
        glBindVertexArray(names[0]);
        GLint bound = 0;
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
        glBindVertexArray(0);
        EXPECT_EQ(static_cast<GLint>(names[2]), bound) << "the vertex array records the triangles' buffer";
        EXPECT_EQ(static_cast<GLuint>(plane.TriangleCount()), TrianglesDrawn(mesh));

        // Every triangle contributes its own 3 lines, so an edge shared by two triangles is
        // counted twice.
        EXPECT_EQ(static_cast<GLuint>(3 * plane.TriangleCount()), PrimitivesDrawn([&] { mesh.RenderEdges(); }));

        // A second upload, with a different mesh, must replace the contents without new vertex
        // array or vertex buffer names.
        const MeshData cube = FlatMesh(BuildShape(ShapeKind::kCube, 1, 1));
        mesh.Upload(cube, 0, 1);
        EXPECT_EQ(names[0], mesh.GetVao());
        EXPECT_EQ(names[1], mesh.GetVbo());
        EXPECT_EQ(cube.vertices, ReadBuffer<float>(GL_ARRAY_BUFFER, names[1]));
        EXPECT_EQ(static_cast<GLuint>(cube.TriangleCount()), TrianglesDrawn(mesh));
    }
    for (GLuint name : names) {
        // Vertex arrays and buffers are numbered separately, so each number is tried as both
        // kinds; none may still exist as either.
        EXPECT_FALSE(glIsVertexArray(name) || glIsBuffer(name)) << name;
    }
    GlGeomMesh mesh;
    mesh.Upload(BuildShape(ShapeKind::kTorus, 3, 3), 0, 1);
    const GLuint vao = mesh.GetVao();
    mesh.DeleteGlObjects();
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(mesh.Uploaded());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
