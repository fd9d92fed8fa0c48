// The code blocks of DurEdodu.glsl from which the two shading programs are
// compiled, in the order they are joined. Every place that builds a shading
// program takes its lists from here.
#pragma once

// The names of the blocks that make one shader, in order.
struct phBlockList {
    int count;
    const char* const* names;
};

struct phProgramBlocks {
    phBlockList vertex;
    phBlockList fragment;
};

// Lighting per vertex: the vertex shader calls calcPhongLighting.
extern const phProgramBlocks phGouraudBlocks;
// Lighting per pixel: the fragment shader calls calcPhongLighting.
extern const phProgramBlocks phPhongBlocks;
