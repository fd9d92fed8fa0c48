/*
 * Builds a sphere of radius 1 from slices around the y axis and stacks along it, and draws it as
 * triangles or edge lines. InitializeAttribLocations must come first: it sets the vertex layout,
 * sizes the buffers from SphereCounts and has FillMeshBuffers write into them. Remesh just stores
 * new counts; the next draw sees that they differ from the built ones and rebuilds. The edge list
 * is made when edges are first drawn.
 */
#include "geometry/GlGeomSphere.h"

#include "gl/GlApi.h"
#include "gl/Wireframe.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/Messages.h"

namespace {

// Fewer than 3 slices would enclose no volume. At 255 by 255 with texture coordinates the mesh has
// 2 + 254 * 256 = 65026 vertices and 388620 indices, so the int arithmetic on sizes stays far from
// overflow.
const int kMinCount = 3;
const int kMaxCount = 255;

int Clamp(int count) { return count < kMinCount ? kMinCount : count > kMaxCount ? kMaxCount : count; }

// sin and cos of a single-precision angle, evaluated in double precision and
// rounded back to single.
float Sin(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float Cos(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }

const void* ByteOffset(int bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

// Offsets and stride are in floats, and -1 marks an attribute that is left out. For 8 slices and 4
// stacks with both attributes: 9 columns, 2 + 3 * 9 = 29 vertices of 8 floats (928 bytes) and 144
// indices (576 bytes).
SphereCounts SphereCounts::For(int slices, int stacks, bool normals, bool texcoords) {
    SphereCounts c;
    // Texture coordinates need the first column twice, once with s = 0 and once with s = 1.
    c.columns = texcoords ? slices + 1 : slices;
    c.vertices = 2 + (stacks - 1) * c.columns;
    c.normalOffset = normals ? 3 : -1;
    c.texOffset = texcoords ? (normals ? 6 : 3) : -1;
    c.strideFloats = 3 + (normals ? 3 : 0) + (texcoords ? 2 : 0);
    c.vertexFloats = c.vertices * c.strideFloats;
    c.vertexBytes = c.vertexFloats * static_cast<int>(sizeof(float));
    // A slice has two triangles per stack, less one at each pole where the quad shrinks to a
    // triangle: 2 * stacks - 2 triangles of 3 indices.
    c.indices = (6 * stacks - 6) * slices;
    c.indexBytes = (24 * stacks - 24) * slices;
    return c;
}

// Describes the mesh for the counts now asked for, which after Remesh may differ from what the
// buffers hold until the next draw.
SphereCounts GlGeomSphere::Counts() const {
    return SphereCounts::For(numSlices, numStacks, normalLoc != -1, texcoordsLoc != -1);
}

GlGeomSphere::~GlGeomSphere() { DeleteGlObjects(); }

void GlGeomSphere::DeleteGlObjects() {
    if (vao == 0) {
        return;
    }
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    // Unlike the other three objects, this buffer exists only once RenderEdges has run.
    if (edgeEbo != 0) {
        glDeleteBuffers(1, &edgeEbo);
    }
    ForgetGlObjects();
}

// Clamp never returns 0, so zeroed built counts force a rebuild at the next draw, and zeroed edge
// counts force the edge list to be filled again.
void GlGeomSphere::ForgetGlObjects() {
    vao = vbo = ebo = edgeEbo = 0;
    builtSlices = builtStacks = edgeSlices = edgeStacks = 0;
}

// May be called again to change the layout: the objects are kept and their storage is allocated
// anew. Pass -1 for a normal or texture location that is not used; the position has no such test
// and needs a real location.
void GlGeomSphere::InitializeAttribLocations(int newPosLoc, int newNormalLoc, int newTexcoordsLoc) {
    if (vao != 0) {
        // Must run before the fields are overwritten, because it compares the new locations with
        // the old ones.
        DisableUnusedArrays(newPosLoc, newNormalLoc, newTexcoordsLoc);
    }
    posLoc = newPosLoc;
    normalLoc = newNormalLoc;
    texcoordsLoc = newTexcoordsLoc;
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    // Counts reads normalLoc and texcoordsLoc, so it has to follow their assignment.
    const SphereCounts counts = Counts();
    const int strideBytes = counts.strideFloats * static_cast<int>(sizeof(float));

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A null pointer allocates the storage without filling it; FillMappedBuffers writes the
    // contents below.
    glBufferData(GL_ARRAY_BUFFER, counts.vertexBytes, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);  // recorded in the vertex array
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, counts.indexBytes, nullptr, GL_STATIC_DRAW);

    glVertexAttribPointer(static_cast<GLuint>(posLoc), 3, GL_FLOAT, GL_FALSE, strideBytes,
                          ByteOffset(0));
    glEnableVertexAttribArray(static_cast<GLuint>(posLoc));
    if (normalLoc != -1) {
        // The offset is in floats of 4 bytes: normals at float 3 start at byte 12, and texture
        // coordinates after them at float 6 start at byte 24.
        glVertexAttribPointer(static_cast<GLuint>(normalLoc), 3, GL_FLOAT, GL_FALSE, strideBytes,
                              ByteOffset(counts.normalOffset * 4));
        glEnableVertexAttribArray(static_cast<GLuint>(normalLoc));
    }
    if (texcoordsLoc != -1) {
        glVertexAttribPointer(static_cast<GLuint>(texcoordsLoc), 2, GL_FLOAT, GL_FALSE,
                              strideBytes, ByteOffset(counts.texOffset * 4));
        glEnableVertexAttribArray(static_cast<GLuint>(texcoordsLoc));
    }

    // The mapping goes through the two buffer targets, so vbo and ebo must still be bound here.
    FillMappedBuffers(counts);
    // Recorded even if the mapping failed, so that a draw does not retry and report it every time;
    // a change of counts or a new call tries again.
    builtSlices = numSlices;
    builtStacks = numStacks;

    // The vertex array is unbound first, so that clearing the element-buffer
    // binding leaves ebo recorded in it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// A location the new layout no longer uses must not keep reading this
// vertex array's buffer. The vertex array is bound.
void GlGeomSphere::DisableUnusedArrays(int newPosLoc, int newNormalLoc, int newTexcoordsLoc) const {
    glBindVertexArray(vao);
    const int oldLocs[3] = {posLoc, normalLoc, texcoordsLoc};
    for (int old : oldLocs) {
        // If normals move from location 1 to 2, location 1 is switched off here. A location that
        // stays in use, even for another attribute, is left on and gets a new pointer from the
        // caller.
        if (old >= 0 && old != newPosLoc && old != newNormalLoc && old != newTexcoordsLoc) {
            glDisableVertexAttribArray(static_cast<GLuint>(old));
        }
    }
}

// Fills both buffers in place through write-only mappings of their whole
// range, whose old contents are given up: the one kind of mapping that
// OpenGL 3.3 and WebGL 2 (emulated there) both have. A buffer that cannot be
// mapped is never written through: the fill is skipped, reported, and
// neither buffer is left mapped.
void GlGeomSphere::FillMappedBuffers(const SphereCounts& counts) {
    // Invalidating leaves the old contents undefined, so the fill has to write every float and
    // index. It does, as the layout from SphereCounts has no gaps.
    const GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    void* vertices = glMapBufferRange(GL_ARRAY_BUFFER, 0,
                                      static_cast<GLsizeiptr>(counts.vertexFloats) * sizeof(float), access);
    void* elements = glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0,
                                      static_cast<GLsizeiptr>(counts.indices) * sizeof(unsigned int), access);
    // One pass writes both buffers, so a single failed mapping rules out the whole fill.
    if (vertices != nullptr && elements != nullptr) {
        FillMeshBuffers(static_cast<float*>(vertices), static_cast<unsigned int*>(elements), 0,
                        counts.normalOffset, counts.texOffset, counts.strideFloats);
    } else {
        ReportMessage(std::string("GlGeomSphere::InitializeAttribLocations: Unable to map the ") +
                      (vertices == nullptr && elements == nullptr ? "vertex and element buffers"
                       : vertices == nullptr                      ? "vertex buffer"
                                                                  : "element buffer") +
                      "; the sphere mesh is not filled.\n");
    }
    // OpenGL refuses to draw from a buffer mapped this way, and unmapping one that is not mapped
    // is an error, hence a separate test for each.
    if (vertices != nullptr) {
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    if (elements != nullptr) {
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    }
}

void GlGeomSphere::Render() {
    if (vao == 0) {
        assert(false && "GlGeomSphere::InitializeAttribLocations must be called before rendering!");
    }
    // Remesh leaves the buffers alone, so its new counts take effect here, with the locations
    // already held.
    if (builtSlices != numSlices || builtStacks != numStacks) {
        InitializeAttribLocations(posLoc, normalLoc, texcoordsLoc);
    }
    if (WireframeAsEdges()) {
        RenderEdges();
        return;
    }
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, GetNumElements(), GL_UNSIGNED_INT, ByteOffset(0));
    glBindVertexArray(0);
}

// Turns each triangle a, b, c into the segments ab, bc and ca: 0, 5, 2 gives 0, 5, 5, 2, 2, 0. An
// edge shared by two triangles appears twice, which keeps the result at exactly twice the count
// for whole triangles. One or two indices left over at the end are ignored.
std::vector<unsigned int> GlGeomSphere::EdgeIndices(const unsigned int* triangles, int count) {
    std::vector<unsigned int> lines;
    lines.reserve(static_cast<std::size_t>(count) * 2);
    for (int t = 0; t + 2 < count; t += 3) {
        const unsigned int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        lines.insert(lines.end(), {a, b, b, c, c, a});
    }
    return lines;
}

void GlGeomSphere::RenderEdges() {
    // Has to come before the binding below, since a rebuild ends with no vertex array bound.
    if (builtSlices != numSlices || builtStacks != numStacks) {
        InitializeAttribLocations(posLoc, normalLoc, texcoordsLoc);
    }
    glBindVertexArray(vao);
    if (edgeEbo == 0) {
        glGenBuffers(1, &edgeEbo);
    }
    // The element buffer binding is the vertex array's: the edges' buffer
    // stands in for the triangles' while they are drawn.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edgeEbo);
    // This counts indices, not lines: 144 triangle indices give 288, which draw 144 segments.
    const int segments = 2 * GetNumElements();
    // The mesh is worked out again in ordinary memory for the sake of its indices, as the mapped
    // buffers are write-only; the vertices made along the way are thrown away.
    if (edgeSlices != numSlices || edgeStacks != numStacks) {
        const SphereCounts counts = Counts();
        std::vector<float> vertices(static_cast<std::size_t>(counts.vertexFloats));
        std::vector<unsigned int> triangles(static_cast<std::size_t>(counts.indices));
        FillMeshBuffers(vertices.data(), triangles.data(), 0, counts.normalOffset, counts.texOffset,
                        counts.strideFloats);
        const std::vector<unsigned int> lines = EdgeIndices(triangles.data(), counts.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(unsigned int)),
                     lines.data(), GL_STATIC_DRAW);
        edgeSlices = numSlices;
        edgeStacks = numStacks;
    }
    glDrawElements(GL_LINES, segments, GL_UNSIGNED_INT, ByteOffset(0));
    // Puts the triangles' list back into the vertex array, where Render expects it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBindVertexArray(0);
}

// Makes no OpenGL call, so it needs no current context. Counts out of range are pulled in rather
// than refused: Remesh(2, 300) gives 3 slices and 255 stacks.
void GlGeomSphere::Remesh(int slices, int stacks) {
    if (slices == numSlices && stacks == numStacks) {
        return;
    }
    numSlices = Clamp(slices);
    numStacks = Clamp(stacks);
}

// Writes the mesh into memory the caller provides, without any OpenGL call. Offsets and stride are
// in floats, and a negative normal or texture offset leaves that attribute out. The buffers must
// have room for the vertices and indices that SphereCounts gives for the same slices, stacks and
// attributes.
void GlGeomSphere::FillMeshBuffers(float* VBOdataBuffer, unsigned int* EBOdataBuffer,
                                   int vertPosOffset, int vertNormalOffset,
                                   int vertTexCoordsOffset, int stride) const {
    assert(vertPosOffset >= 0 && stride>0);
    const bool texcoords = vertTexCoordsOffset >= 0;
    // Only the columns and the vertex total are used from here; where a vertex lands follows the
    // caller's offsets and stride.
    const SphereCounts counts = SphereCounts::For(numSlices, numStacks, vertNormalOffset >= 0,
                                                  texcoords);
    const float slices = static_cast<float>(numSlices);
    const float stacks = static_cast<float>(numStacks);

    // One vertex: position (and the same normal) from the angles' sines and
    // cosines, each product rounded to single precision before it is negated.
    auto put = [&](int index, float sinTheta, float cosTheta, float sinPhi, float cosPhi, float s,
                   float t) {
        float* v = VBOdataBuffer + index * stride;
        // The signs put phi = 0 at y = -1 and phi = pi at y = 1, so stack 0 is the south pole, and
        // theta = 0 faces -z. With radius 1 the position serves as the normal too.
        const float x = -(sinPhi * sinTheta);
        const float y = -cosPhi;
        const float z = -(sinPhi * cosTheta);
        v[vertPosOffset] = x;
        v[vertPosOffset + 1] = y;
        v[vertPosOffset + 2] = z;
        if (vertNormalOffset >= 0) {
            v[vertNormalOffset] = x;
            v[vertNormalOffset + 1] = y;
            v[vertNormalOffset + 2] = z;
        }
        if (texcoords) {
            v[vertTexCoordsOffset] = s;
            v[vertTexCoordsOffset + 1] = t;
        }
    };

    // The poles, with theta = 0; the north pole's sin(phi) is exactly 0.
    put(0, Sin(0.0f), Cos(0.0f), Sin(0.0f), Cos(0.0f), 0.5f, 0.0f);
    // The sine is given as 0 because the sine of pi rounded to single precision is slightly off
    // zero and would move the pole off the axis.
    put(1, Sin(0.0f), Cos(0.0f), 0.0f, Cos((stacks / stacks) * 3.1415927f), 0.5f, 1.0f);
    // The stack angles' sines and cosines are the same in every column.
    std::vector<float> stackSinCos(2 * static_cast<size_t>(numStacks));
    // Stacks 0 and numStacks are the poles, written above, so the first pair of the table stays
    // unused.
    for (int j = 1; j < numStacks; j++) {
        const float t = static_cast<float>(j) / stacks;
        const float phi = t * 3.1415927f;
        stackSinCos[2 * static_cast<size_t>(j)] = Sin(phi);
        stackSinCos[2 * static_cast<size_t>(j) + 1] = Cos(phi);
    }
    int written = 2;
    for (int i = 0; i < counts.columns; i++) {
        // The remainder gives the extra texture column the angle of column 0, so both get
        // identical positions and the seam has no crack. With 8 slices, column 8 has theta = 0 but
        // s = 1.
        const float theta = (static_cast<float>(i % numSlices) * 6.2831855f) / slices;
        const float sinTheta = Sin(theta), cosTheta = Cos(theta);
        const float s = static_cast<float>(i) / slices;
        for (int j = 1; j < numStacks; j++) {
            const float t = static_cast<float>(j) / stacks;
            // Vertices run column by column from south to north after the two poles; with 4
            // stacks, column 2 at stack 3 is vertex 2 + 2 * 3 + 2 = 10. P below must use the same
            // formula.
            put(2 + i * (numStacks - 1) + (j - 1), sinTheta, cosTheta,
                stackSinCos[2 * static_cast<size_t>(j)], stackSinCos[2 * static_cast<size_t>(j) + 1],
                s, t);
            written++;
        }
    }
    assert(written == counts.vertices);

    // Gives the vertex number at a column and stack. Every column shares the poles, so the column
    // is ignored there.
    auto P = [&](int column, int stack) -> unsigned int {
        if (stack == 0) {
            return 0;
        }
        if (stack == numStacks) {
            return 1;
        }
        return static_cast<unsigned int>(2 + column * (numStacks - 1) + (stack - 1));
    };
    unsigned int* toEbo = EBOdataBuffer;
    for (int i = 0; i < numSlices; i++) {
        const int a = i;
        // Without texture coordinates the last slice closes on column 0; with them it ends at the
        // extra column, so that s runs on to 1 and does not jump back to 0.
        const int b = texcoords ? i + 1 : (i + 1) % numSlices;
        // Each step writes the two triangles that share the edge between a and b at stack k - 1,
        // one reaching down to k - 2 and one up to k. The first step thus touches the south pole
        // and the last the north, with no triangle of zero area. Seen from outside, the corners
        // run counterclockwise.
        for (int k = 2; k <= numStacks; k++) {
            *toEbo++ = P(a, k - 2);
            *toEbo++ = P(b, k - 1);
            *toEbo++ = P(a, k - 1);
            *toEbo++ = P(a, k - 1);
            *toEbo++ = P(b, k - 1);
            *toEbo++ = P(b, k);
        }
    }
    assert(toEbo - EBOdataBuffer == GetNumElements());
}
