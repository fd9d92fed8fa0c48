/*
 * Copies an indexed triangle mesh into OpenGL buffers and draws it, as filled triangles or as the
 * lines of their edges. Upload must come first: until then vao is 0, and the drawing and deleting
 * methods return without an OpenGL call. Both index lists share one vertex buffer, and the vertex
 * array normally records the triangles' list; RenderEdges swaps in the other and puts the first
 * back.
 */
#include "geometry/GlGeomMesh.h"

#include "gl/GlApi.h"
#include "gl/Wireframe.h"

#include <cstdint>
#include <vector>

#include "geometry/GlGeomSphere.h"

namespace {

const void* ByteOffset(int bytes) {
    // With a buffer bound, OpenGL takes the pointer argument of its attribute and draw calls as a
    // byte offset into that buffer.
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

// A mesh that still holds objects needs its context current here. If the context has gone,
// ForgetGlObjects must run first, which makes this do nothing.
GlGeomMesh::~GlGeomMesh() { DeleteGlObjects(); }

void GlGeomMesh::Upload(const MeshData& mesh, int posLoc, int normalLoc) {
    // A later Upload keeps the four names and replaces the buffers' contents.
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
        glGenBuffers(1, &edgeEbo);
    }
    const int strideBytes = kMeshStrideFloats * static_cast<int>(sizeof(float));
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The attribute records the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo has to be
    // bound already. Neither location is tested for -1, so both must be real ones.
    glVertexAttribPointer(static_cast<GLuint>(posLoc), 3, GL_FLOAT, GL_FALSE, strideBytes, ByteOffset(0));
    glEnableVertexAttribArray(static_cast<GLuint>(posLoc));
    glVertexAttribPointer(static_cast<GLuint>(normalLoc), 3, GL_FLOAT, GL_FALSE, strideBytes,
                          ByteOffset(kMeshNormalOffset * static_cast<int>(sizeof(float))));
    glEnableVertexAttribArray(static_cast<GLuint>(normalLoc));
    // The edges' buffer first, so that the triangles' is the one the
    // vertex array records.
    const std::vector<unsigned int> lines =
        GlGeomSphere::EdgeIndices(mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(unsigned int)),
                 lines.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned int)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    elements = static_cast<int>(mesh.indices.size());
    // Unbound first, so that clearing the element binding leaves ebo
    // recorded in the vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GlGeomMesh::Render() const {
    if (vao == 0) {
        return;
    }
    if (WireframeAsEdges()) {
        RenderEdges();
        return;
    }
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, elements, GL_UNSIGNED_INT, ByteOffset(0));
    glBindVertexArray(0);
}

void GlGeomMesh::RenderEdges() const {
    if (vao == 0) {
        return;
    }
    glBindVertexArray(vao);
    // The element binding is the vertex array's: the edges stand in for
    // the triangles while they are drawn.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeEbo);
    // Three indices of a triangle become six for its three edges, so 36 elements draw 72 line
    // indices.
    glDrawElements(GL_LINES, 2 * elements, GL_UNSIGNED_INT, ByteOffset(0));
    // Without this the next Render would read the edge list as triangles.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBindVertexArray(0);
}

void GlGeomMesh::DeleteGlObjects() {
    if (vao == 0) {
        return;
    }
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteBuffers(1, &edgeEbo);
    // With vao back at 0 a second delete does nothing, and a later Upload makes new objects.
    ForgetGlObjects();
}

void GlGeomMesh::ForgetGlObjects() {
    vao = vbo = ebo = edgeEbo = 0;
    elements = 0;
}
