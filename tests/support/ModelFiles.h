// Small model files that tests write: an axis-aligned box in each format
// the loader reads, its faces counter-clockwise seen from outside and
// without normals (the STL's facets carry theirs, as the format does), and
// the base64 text that a glTF's embedded buffer is written in.
#pragma once

#include <string>
#include <vector>

struct BoxCorners {
    double min[3];
    double max[3];
};

enum class ModelFormat { kObj, kPly, kStl, kGltf };
// The file's name extension for a format, with its dot.
const char* ModelExtension(ModelFormat format);
// The box written in the format: 8 corners and 12 triangles (6 quads in
// OBJ and PLY).
std::string BoxFile(ModelFormat format, const BoxCorners& box);

std::string Base64(const std::vector<unsigned char>& bytes);

class TempFolder;
// Writes the bytes as the named file of the folder; its path.
std::string WriteFileIn(const TempFolder& folder, const std::string& name, const std::string& bytes);
