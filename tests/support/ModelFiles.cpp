/*
 * Writes one axis-aligned box as OBJ, PLY, STL or glTF text, so that tests can load the same shape
 * through each format. BoxFile picks the writer, and all four take their corners from CornerOf and
 * their faces from one quad table. The formats differ in how they index corners and whether they
 * split quads into triangles. Base64 serves the glTF writer, which embeds its binary buffer in the
 * text, and WriteFileIn puts finished bytes on disk.
 */
#include "tests/support/ModelFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace {

// Corner k of the box: bit 0 picks x, bit 1 y, bit 2 z, each from min to max.
struct Corner {
    double p[3];
};
// Corner 5 is binary 101, so it takes the maximum x, the minimum y and the maximum z.
Corner CornerOf(const BoxCorners& box, int k) {
    Corner c;
    for (int axis = 0; axis < 3; axis++) {
        c.p[axis] = (k >> axis) & 1 ? box.max[axis] : box.min[axis];
    }
    return c;
}

// The faces as quads of corners, counter-clockwise seen from outside,
// and the outward normal of each.
const int kQuads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
// Entry f belongs to quad f, so the two tables must keep the same order. Quad 0 uses corners 0 to
// 3, all at minimum z, and so points down z.
const int kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};

std::string Point(const Corner& c) {
    std::ostringstream text;
    // Seventeen significant digits bring a double back exactly when the text is parsed.
    text.precision(17);
    text << c.p[0] << " " << c.p[1] << " " << c.p[2];
    return text.str();
}

template <typename T>
void Append(std::vector<unsigned char>* bytes, const std::vector<T>& values) {
    const std::size_t at = bytes->size();
    bytes->resize(at + values.size() * sizeof(T));
    std::memcpy(bytes->data() + at, values.data(), values.size() * sizeof(T));
}

std::string Obj(const BoxCorners& box) {
    std::string text;
    for (int k = 0; k < 8; k++) {
        text += "v " + Point(CornerOf(box, k)) + "\n";
    }
    for (const auto& quad : kQuads) {
        // OBJ counts vertices from 1, while the table counts from 0.
        text += "f " + std::to_string(quad[0] + 1) + " " + std::to_string(quad[1] + 1) + " " +
                std::to_string(quad[2] + 1) + " " + std::to_string(quad[3] + 1) + "\n";
    }
    return text;
}

std::string Ply(const BoxCorners& box) {
    std::string text =
        "ply\nformat ascii 1.0\nelement vertex 8\nproperty float x\nproperty float y\nproperty float z\n"
        "element face 6\nproperty list uchar int vertex_indices\nend_header\n";
    for (int k = 0; k < 8; k++) {
        text += Point(CornerOf(box, k)) + "\n";
    }
    for (const auto& quad : kQuads) {
        // The leading 4 is the length of the index list that the header declares for each face.
        text += "4 " + std::to_string(quad[0]) + " " + std::to_string(quad[1]) + " " + std::to_string(quad[2]) +
                " " + std::to_string(quad[3]) + "\n";
    }
    return text;
}

std::string Stl(const BoxCorners& box) {
    std::string text = "solid box\n";
    for (int f = 0; f < 6; f++) {
        const int* q = kQuads[f];
        // Splits the quad into a fan around its first corner, keeping the winding. With t at q the
        // triangle is q[0], q[1], q[2]; with t one further on it is q[0], q[2], q[3]. Quad 0, 2,
        // 3, 1 gives 0, 2, 3 and 0, 3, 1.
        for (const int* t : {q, q + 1}) {
            const int corners[3] = {q[0], t[1], t[2]};
            text += "facet normal " + std::to_string(kNormals[f][0]) + " " + std::to_string(kNormals[f][1]) + " " +
                    std::to_string(kNormals[f][2]) + "\nouter loop\n";
            for (int k : corners) {
                text += "vertex " + Point(CornerOf(box, k)) + "\n";
            }
            text += "endloop\nendfacet\n";
        }
    }
    return text + "endsolid box\n";
}

std::string Gltf(const BoxCorners& box) {
    std::vector<float> positions;
    for (int k = 0; k < 8; k++) {
        const Corner c = CornerOf(box, k);
        positions.insert(positions.end(), {float(c.p[0]), float(c.p[1]), float(c.p[2])});
    }
    std::vector<std::uint16_t> indices;
    for (const auto& q : kQuads) {
        // The same fan as in the STL writer: 6 faces of 2 triangles make the 36 indices the
        // accessor declares.
        indices.insert(indices.end(), {std::uint16_t(q[0]), std::uint16_t(q[1]), std::uint16_t(q[2]),
                                       std::uint16_t(q[0]), std::uint16_t(q[2]), std::uint16_t(q[3])});
    }
    std::vector<unsigned char> buffer;
    // Positions go first, at offset 0, and indices follow at 96. The JSON below states these
    // offsets and the total of 168 as fixed numbers, so a change to the layout must change both.
    Append(&buffer, positions);  // 96 bytes
    Append(&buffer, indices);    // 72 bytes
    std::ostringstream text;
    // Nine digits restore a float exactly. The bounds are narrowed to float like the positions, so
    // the declared minimum and maximum equal the stored values.
    text.precision(9);
    text << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
         << R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
         << R"("accessors":[{"bufferView":0,"componentType":5126,"count":8,"type":"VEC3","min":[)"
         << float(box.min[0]) << "," << float(box.min[1]) << "," << float(box.min[2]) << R"(],"max":[)"
         << float(box.max[0]) << "," << float(box.max[1]) << "," << float(box.max[2]) << "]},"
         << R"({"bufferView":1,"componentType":5123,"count":36,"type":"SCALAR"}],)"
         << R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":96},)"
         << R"({"buffer":0,"byteOffset":96,"byteLength":72}],)"
         << R"("buffers":[{"byteLength":168,"uri":"data:application/octet-stream;base64,)" << Base64(buffer)
         << R"("}]})";
    return text.str();
}

}  // namespace

const char* ModelExtension(ModelFormat format) {
    switch (format) {
        case ModelFormat::kObj: return ".obj";
        case ModelFormat::kPly: return ".ply";
        case ModelFormat::kStl: return ".stl";
        case ModelFormat::kGltf: return ".gltf";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string BoxFile(ModelFormat format, const BoxCorners& box) {
    switch (format) {
        case ModelFormat::kObj: return Obj(box);
        case ModelFormat::kPly: return Ply(box);
        case ModelFormat::kStl: return Stl(box);
        case ModelFormat::kGltf: return Gltf(box);
    }
    return "";
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            // Missing bytes at the end count as zero, so a short last group still fills 24 bits.
            word = (word << 8) | (k < n ? bytes[i + k] : 0);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            // A group of n bytes yields n + 1 digits, then padding up to four characters. The
            // single byte 77 gives the sextets 19 and 16, hence "TQ==".
            text += k <= n ? kDigits[(word >> (18 - 6 * k)) & 63] : '=';
        }
    }
    return text;
}

std::string WriteFileIn(const TempFolder& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder.Utf8(name);
    // The stream is closed when the function returns, so the caller can open the path at once.
    std::ofstream out(std::filesystem::u8path(path), std::ios::binary);
    out << bytes;
    return path;
}
