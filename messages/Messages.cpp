#include "messages/Messages.h"

namespace {

MessageSink sink;
Console console;
bool printFileLines = false;

std::FILE* Out() { return console.out != nullptr ? console.out : stdout; }
std::FILE* Err() { return console.err != nullptr ? console.err : stderr; }

// Standard output is written through printf, as it always was: each C
// runtime buffers printf its own way (the Windows program's lines reach a
// pipe as they are printed, where fwrite would hold them), and a reader at
// the other end sees the output when it always did.
void WriteOut(std::string_view text) {
    std::fprintf(Out(), "%.*s", static_cast<int>(text.size()), text.data());
}

// Standard error is unbuffered: each message reaches the console whole and
// in the order reported, whatever standard output still holds.
void WriteToConsole(MessageKind kind, std::string_view text) {
    switch (kind) {
        case MessageKind::kMessage:
            std::fwrite(text.data(), 1, text.size(), Err());
            break;
        case MessageKind::kFileLine:
            if (printFileLines) {
                std::fwrite(text.data(), 1, text.size(), Err());
                std::fputc('\n', Err());
            }
            break;
        case MessageKind::kOutput:
            WriteOut(text);
            break;
        case MessageKind::kNote:
            // A reader at the other end of a pipe sees it now, not at exit.
            WriteOut(text);
            std::fflush(Out());
            break;
    }
}

void Deliver(const MessageSink& to, MessageKind kind, std::string_view text) {
    if (to.write != nullptr) {
        to.write(to.user, kind, text);
    } else {
        WriteToConsole(kind, text);
    }
}

}  // namespace

MessageSink SetMessageSink(MessageSink next) {
    const MessageSink previous = sink;
    sink = next;
    return previous;
}

Console SetConsole(Console next) {
    const Console previous = console;
    console = next;
    return previous;
}

void Report(MessageKind kind, std::string_view text) { Deliver(sink, kind, text); }

void ReportTo(const MessageSink& to, MessageKind kind, std::string_view text) { Deliver(to, kind, text); }

void FlushOutput() { std::fflush(Out()); }

std::string_view FirstLines(std::string_view text, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines && end < text.size(); i++) {
        const std::size_t feed = text.find('\n', end);
        end = feed == std::string_view::npos ? text.size() : feed + 1;
    }
    while (end > 0 && text[end - 1] == '\n') {
        end--;
    }
    return text.substr(0, end);
}

void PrintFileLines(bool on) { printFileLines = on; }

MessageCollector::MessageCollector() { previous_ = SetMessageSink(MessageSink{&Write, this}); }

MessageCollector::~MessageCollector() { SetMessageSink(previous_); }

void MessageCollector::Write(void* user, MessageKind kind, std::string_view text) {
    MessageCollector* self = static_cast<MessageCollector*>(user);
    switch (kind) {
        case MessageKind::kFileLine: self->fileLines_.emplace_back(text); break;
        case MessageKind::kMessage: self->messages_.append(text); break;
        case MessageKind::kOutput:
        case MessageKind::kNote: self->output_.append(text); break;
    }
    Deliver(self->previous_, kind, text);
}
