// The one sink for the messages of the shader manager, the lighting module
// and the scene. They report through it instead of writing to a stream, as
// GLFW reports through its error callback; by default the sink writes each
// message to standard error at once, unchanged.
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

#include <string>
#include <string_view>
#include <vector>

enum class MessageKind {
    kMessage,
    kFileLine,
};

struct MessageSink {
    void (*write)(void* user, MessageKind kind, std::string_view text) = nullptr;
    void* user = nullptr;
};

// Installs a sink and returns the one it replaces; a sink without a write
// function stands for the default, standard error.
MessageSink SetMessageSink(MessageSink sink);

void ReportMessage(std::string_view text);
// One file line, without its line feed.
void ReportFileLine(std::string_view line);

// Whether the default sink prints file lines as well; off at start.
void PrintFileLines(bool on);

class MessageCollector {
public:
    MessageCollector();
    ~MessageCollector();
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

    // Every message, in the order reported.
    const std::string& Messages() const { return messages_; }
    // Every file line, in the order reported.
    const std::vector<std::string>& FileLines() const { return fileLines_; }

private:
    static void Write(void* user, MessageKind kind, std::string_view text);

    MessageSink previous_;
    std::string messages_;
    std::vector<std::string> fileLines_;
};
