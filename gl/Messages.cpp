/*
 * Routes each reported text to one installed sink, or to standard error while that sink has no
 * write function. A collector installs itself as the sink for its lifetime, stores what arrives
 * and hands it on to the sink it replaced, so collectors can nest.
 */
#include "gl/Messages.h"

#include <cstdio>

namespace {

MessageSink sink;
bool printFileLines = false;

// Standard error is unbuffered: each message reaches the console whole and
// in the order reported.
void WriteToStderr(MessageKind kind, std::string_view text) {
    // The switch governs standard error alone; an installed sink gets file lines either way.
    if (kind == MessageKind::kFileLine && !printFileLines) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (kind == MessageKind::kFileLine) {
        std::fputc('\n', stderr);
    }
}

void Deliver(const MessageSink& to, MessageKind kind, std::string_view text) {
    if (to.write != nullptr) {
        to.write(to.user, kind, text);
    } else {
        WriteToStderr(kind, text);
    }
}

}  // namespace

MessageSink SetMessageSink(MessageSink next) {
    const MessageSink previous = sink;
    sink = next;
    return previous;
}

void ReportMessage(std::string_view text) { Deliver(sink, MessageKind::kMessage, text); }

void ReportFileLine(std::string_view line) { Deliver(sink, MessageKind::kFileLine, line); }

void PrintFileLines(bool on) { printFileLines = on; }

MessageCollector::MessageCollector() { previous_ = SetMessageSink(MessageSink{&Write, this}); }

// Collectors must end in reverse order of creation, or this puts back a sink whose user pointer
// names a collector already gone.
MessageCollector::~MessageCollector() { SetMessageSink(previous_); }

void MessageCollector::Write(void* user, MessageKind kind, std::string_view text) {
    MessageCollector* self = static_cast<MessageCollector*>(user);
    if (kind == MessageKind::kFileLine) {
        self->fileLines_.emplace_back(text);
    } else {
        self->messages_.append(text);
    }
    Deliver(self->previous_, kind, text);
}
