/*
 * Takes over the message sink for the object's lifetime and merges repeated file-line messages.
 * Write keys each by its full text and credits it to the program last given to Building; the
 * destructor hands the merged lines to the earlier sink. Building must run before a program's
 * shaders compile, or their errors count for the program before it.
 */
#include "shaders/ProgramErrorLines.h"

namespace {

// "Gouraud program", "Gouraud and Phong programs", "A, B and C programs".
std::string ProgramNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); i++) {
        // For three names the separators are "", ", " and " and ".
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text + (names.size() == 1 ? " program" : " programs");
}

}  // namespace

ProgramErrorLines::ProgramErrorLines() { previous_ = SetMessageSink(MessageSink{&Write, this}); }

ProgramErrorLines::~ProgramErrorLines() {
    // Nested objects must end in reverse order, since each puts back the sink it found.
    SetMessageSink(previous_);
    for (const Held& held : held_) {
        std::vector<std::string> names;
        for (std::size_t program : held.programs) {
            names.push_back(programs_[program]);
        }
        // A note explains the error above it, which names the programs.
        const bool note = held.line.find(": note: ") != std::string::npos;
        ReportTo(previous_, MessageKind::kFileLine,
                 names.empty() || note ? held.line : held.line + " (" + ProgramNames(names) + ")");
    }
}

void ProgramErrorLines::Building(const std::string& program) { programs_.push_back(program); }

void ProgramErrorLines::Write(void* user, MessageKind kind, std::string_view text) {
    ProgramErrorLines* self = static_cast<ProgramErrorLines*>(user);
    if (kind != MessageKind::kFileLine) {
        ReportTo(self->previous_, kind, text);
        return;
    }
    // A known text keeps its old index; a new one gets the slot pushed next.
    const auto found = self->byLine_.emplace(std::string(text), self->held_.size());
    if (found.second) {
        self->held_.push_back(Held{std::string(text), {}});
    }
    Held& held = self->held_[found.first->second];
    // Lines met before any program was named stand without a name.
    if (!self->programs_.empty()) {
        const std::size_t program = self->programs_.size() - 1;
        // Program indices never decrease, so comparing with the last one is enough to keep each
        // once.
        if (held.programs.empty() || held.programs.back() != program) {
            held.programs.push_back(program);
        }
    }
}
