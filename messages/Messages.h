// The one sink for everything the program says: the shader manager's, the
// lighting module's and the scene's messages, the shell's report and key
// guide, OpenGL's error lines, GLFW's descriptions, the lab's notes (a saved
// picture, the probe's block, a copied command line) and every failure. Each
// says where it belongs by its kind; the default sink writes it there at
// once, unchanged, so that a panel, a page or a test that installs a sink of
// its own sees all of it, in order, and the console sees what it always saw.
//
// A message is text as it is to be printed, line feeds included. A file
// line is a compiler error placed at its line of the shader file
// ("DurEdodu.glsl:187: error: ..."); the default sink prints those only
// once PrintFileLines(true) asked for them, so that a plain start prints
// the driver's log and nothing more.
//
// A MessageCollector keeps a copy of everything reported while it lives
// (a reload, the start-up) and passes it on to the sink it replaced.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum class MessageKind {
    kMessage,   // standard error, at once: the subsystems' messages, failures, GLFW's text
    kFileLine,  // standard error with a line feed, only once PrintFileLines(true)
    kOutput,    // standard output, buffered: the report, the key guide, OpenGL's error lines
    kNote,      // standard output, flushed at once: what a user asked for while the program runs
};

struct MessageSink {
    void (*write)(void* user, MessageKind kind, std::string_view text) = nullptr;
    void* user = nullptr;
};

// Installs a sink and returns the one it replaces; a sink without a write
// function stands for the default, the console.
MessageSink SetMessageSink(MessageSink sink);

// The console's two streams, which the default sink writes to: the
// process's standard output and error unless a test gives files of its
// own. Returns the streams it replaces.
struct Console {
    std::FILE* out = nullptr;
    std::FILE* err = nullptr;
};
Console SetConsole(Console console);

void Report(MessageKind kind, std::string_view text);
// Hands the text to that sink (the console for the default): how a sink
// passes on what it heard to the one it replaced.
void ReportTo(const MessageSink& sink, MessageKind kind, std::string_view text);
inline void ReportMessage(std::string_view text) { Report(MessageKind::kMessage, text); }
// One file line, without its line feed.
inline void ReportFileLine(std::string_view line) { Report(MessageKind::kFileLine, line); }
inline void ReportOutput(std::string_view text) { Report(MessageKind::kOutput, text); }
inline void ReportNote(std::string_view text) { Report(MessageKind::kNote, text); }

// Sends what standard output holds on: the start-up report and key guide
// go out together, before the first frame, for a reader at the other end
// of a pipe.
void FlushOutput();

// The first lines of a message, up to that many, without the line feeds
// that end them: what a status line shows of it.
std::string_view FirstLines(std::string_view text, int lines);

// Whether the default sink prints file lines as well; off at start.
void PrintFileLines(bool on);

class MessageCollector {
public:
    MessageCollector();
    ~MessageCollector();
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

    // Every message for standard error, in the order reported.
    const std::string& Messages() const { return messages_; }
    // Every file line, in the order reported.
    const std::vector<std::string>& FileLines() const { return fileLines_; }
    // Everything for standard output (output and notes), in the order reported.
    const std::string& Output() const { return output_; }

private:
    static void Write(void* user, MessageKind kind, std::string_view text);

    MessageSink previous_;
    std::string messages_;
    std::vector<std::string> fileLines_;
    std::string output_;
};
