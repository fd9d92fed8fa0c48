// GlGeomMesh: a MeshData (Shapes.h) carried into OpenGL, in one vertex
// array with an interleaved vertex buffer and a 32-bit element buffer, the
// sphere's layout, drawn with whatever program the caller has made current.
// It makes no OpenGL object until the first Upload, so a scene that never
// draws a shape makes no call for one.
#pragma once

#include "geometry/Shapes.h"

class GlGeomMesh {
public:
    GlGeomMesh() = default;
    ~GlGeomMesh();
    GlGeomMesh(const GlGeomMesh&) = delete;
    GlGeomMesh& operator=(const GlGeomMesh&) = delete;

    // Creates the OpenGL objects on the first call and fills both buffers
    // with the mesh, position at posLoc and normal at normalLoc. The mesh's
    // edges are kept for RenderEdges.
    void Upload(const MeshData& mesh, int posLoc, int normalLoc);

    // Draws every triangle; where lines are asked for and the context
    // cannot draw polygons as lines (WireframeAsEdges), their edges instead.
    void Render() const;
    // Draws every triangle's three edges as lines.
    void RenderEdges() const;

    // Deletes the objects while the context is current; forgets them,
    // without a call, once they ended with their context.
    void DeleteGlObjects();
    void ForgetGlObjects();

    bool Uploaded() const { return vao != 0; }
    int GetNumElements() const { return elements; }
    unsigned int GetVao() const { return vao; }
    unsigned int GetVbo() const { return vbo; }
    unsigned int GetEbo() const { return ebo; }
    unsigned int GetEdgeEbo() const { return edgeEbo; }

private:
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;
    unsigned int edgeEbo = 0;
    int elements = 0;
};
