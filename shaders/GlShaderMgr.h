// GlShaderMgr: the shader manager. It reads code-block shader files into one
// block table, compiles lists of blocks into OpenGL shader objects and links
// shaders into programs. It has no instances: its operations and its table
// exist once per process. Every failure is reported on standard error and
// answered with false or 0; nothing stops the program.
//
// A code-block file holds named blocks of GLSL:
//
//     #beginglsl vertexshader myVertexShader
//     ...GLSL lines...
//     #endglsl
//
// The type word is one of vertexshader, fragmentshader, geometryshader or
// codeblock (in any case); a codeblock is shared GLSL that is only compiled
// within a list holding exactly one block of the other types. Lines outside
// blocks are commentary.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// One block of a loaded file, or the unnamed record of a shader compiled
// from several blocks.
struct ShdrInfo {
    int shaderType = 3;       // index into the type-word table
    std::string name;         // as written in the file; empty for unnamed records
    std::string sourceText;   // the block's lines, each followed by "\n"
    unsigned int shaderId = 0;  // the shader of this block alone, once compiled
    // Where the block's text came from, for errors at the file's lines: the
    // file's name as given to the loader and the line of the text's first
    // line, 1-based (0 for unnamed records).
    std::string fileName;
    long firstLine = 0;
};

class GlShaderMgr {
public:
    // Reads every block of the file into the table. True when the file was
    // read to its end without error and added at least one block. Only a
    // regular file of at most kMaxFileBytes is read: anything else (a
    // directory, a named pipe, a device, a socket) is refused with one line
    // and counts as a missing file, a larger file with one line giving its
    // size, and nothing of it reaches the table. Opening never blocks.
    static bool LoadShaderSource(const char* fileName);
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    // Appends the record of one begin line. typeWord is lowered in place.
    static bool AllocateShdrInfo(std::string& typeWord, const std::string& blockName);

    // The position of the first record with exactly this name, or
    // BlockTable().size() when there is none.
    static std::size_t FindShdrInfo(const std::string& name);

    // A shader compiled from the named blocks, in order; 0 on failure. A
    // single typed block is compiled once and its shader reused.
    static unsigned int CompileShader(int count, const char* const* names);

    // A program linked from the shaders; 0 on failure.
    static unsigned int LinkShaderProgram(int count, const unsigned int* shaders);

    static const std::deque<ShdrInfo>& BlockTable() { return table; }

    // Deletes every shader the tables hold (the scene's teardown); the
    // records stay, without shaders.
    static void DeleteAllShaders();

    // Empties the block table, deleting no OpenGL object. For tests and the
    // fuzzer, which need a table of their own for every case.
    static void ClearBlockTable();

    // A reload reads the file again into a fresh table beside the one in
    // use. BeginFreshTable sets the table in use aside and starts an empty
    // one, which the loader and CompileShader then fill. KeepFreshTable
    // makes it the table for good: every shader of the table set aside is
    // deleted and the table dropped. DropFreshTable undoes the attempt:
    // every shader of the fresh table is deleted and the table set aside is
    // in use again, as it was. Programs are their owner's to delete; a
    // shader still attached to one goes when the program goes.
    static void BeginFreshTable();
    static void KeepFreshTable();
    static void DropFreshTable();
    // Whether a fresh table is being filled.
    static bool FreshTableOpen() { return freshOpen; }

    static const char* const kShaderTypeWords[4];
    static const unsigned int kGlShaderTypes[3];

private:
    static unsigned int check_compilation_status(unsigned int shader);
    static bool check_ok_to_link(int count, const unsigned int* shaders);
    static void AppendRecord(ShdrInfo record);
    // Indexes the last record's name unless a record of that name is there
    // already; true when it was added.
    static bool IndexLastRecord();

    // Records never move once appended, so the index's keys can be views of
    // their names.
    static std::deque<ShdrInfo> table;
    // Name -> position of the first record with that name, beside the
    // ordered table so that lookups stay fast however large it grows.
    static std::unordered_map<std::string_view, std::size_t> firstByName;

    // The table in use while a fresh one is filled. Swapping moves no
    // record, so the index's views stay valid.
    static std::deque<ShdrInfo> setAside;
    static std::unordered_map<std::string_view, std::size_t> setAsideByName;
    static bool freshOpen;
};
