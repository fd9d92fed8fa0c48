// The errors at the file's lines of several programs built from one file,
// listed once each. The Gouraud and the Phong program compile the same
// lighting block, so an error there is placed once by each program's
// shader; a student needs it once, with the programs it breaks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "messages/Messages.h"

// While it lives, the lines placed at the file's lines are held back; every
// other message passes on at once, so the drivers' logs come out as they
// always do. When it ends it reports each line held once, in the order first
// met, followed by the programs that met it: "DurEdodu.glsl:257: error:
// `lx' undeclared (Gouraud and Phong programs)"; a note (Mesa's candidate
// overloads) follows its error without the names.
class ProgramErrorLines {
public:
    ProgramErrorLines();
    ~ProgramErrorLines();
    ProgramErrorLines(const ProgramErrorLines&) = delete;
    ProgramErrorLines& operator=(const ProgramErrorLines&) = delete;

    // Names the program whose shaders are built next.
    void Building(const std::string& program);

private:
    static void Write(void* user, MessageKind kind, std::string_view text);

    MessageSink previous_;
    std::vector<std::string> programs_;
    struct Held {
        std::string line;
        std::vector<std::size_t> programs;  // indices into programs_, each once
    };
    std::vector<Held> held_;
    std::unordered_map<std::string, std::size_t> byLine_;
};
