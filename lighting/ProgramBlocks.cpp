/*
 * Lists the shader blocks to join for each stage; calcPhongLighting sits in the vertex list for
 * one program and the fragment list for the other.
 */
#include "lighting/ProgramBlocks.h"

namespace {

const char* const kGouraudVertex[] = {"vertexShader_PhongGouraud", "calcPhongLighting"};
const char* const kGouraudFragment[] = {"fragmentShader_PhongGouraud", "applyTextureMap"};
const char* const kPhongVertex[] = {"vertexShader_PhongPhong"};
const char* const kPhongFragment[] = {"fragmentShader_PhongPhong", "calcPhongLighting",
                                      "applyTextureMap"};

// N is deduced from the array, so the count follows its entries.
template <int N>
constexpr phBlockList List(const char* const (&names)[N]) {
    return phBlockList{N, names};
}

}  // namespace

const phProgramBlocks phGouraudBlocks = {List(kGouraudVertex), List(kGouraudFragment)};
const phProgramBlocks phPhongBlocks = {List(kPhongVertex), List(kPhongFragment)};
