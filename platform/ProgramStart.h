// What a program of Orvanel's does first, before it reads its options.
#pragma once

#include <string>
#include <vector>

// Standard error unbuffered and UTF-8 shown as such, as on a POSIX system.
// Windows' C runtime buffers standard error when it is a pipe or a file (a
// message would show only when the program ends), and its console shows the
// code page unless told otherwise.
void SetUpStandardStreams();

// The command line's arguments as UTF-8, the program's name first. On
// Windows they come from the wide command line (argv there is in the code
// page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The same as an argc and argv for the option readers, alive as long as it is.
class Utf8Argv {
public:
    Utf8Argv(int argc, char** argv) : arguments_(Utf8Arguments(argc, argv)) {
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        pointers_.push_back(nullptr);
    }
    Utf8Argv(const Utf8Argv&) = delete;
    Utf8Argv& operator=(const Utf8Argv&) = delete;

    int Count() const { return static_cast<int>(arguments_.size()); }
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

// A program started by a double-click works in whatever folder Explorer
// or a shortcut gives it. When the shader file (a relative path) is not in
// the working directory but lies beside the program, the program's own
// folder becomes the working directory. On POSIX systems the working
// directory is the user's choice and stays.
void EnterProgramFolder(const std::string& shaderFile);

// Called once glfwInit has run. On Windows GLFW loads XInput for gamepads
// and frees it again in glfwTerminate. Wine's XInput keeps a thread of its
// own waiting inside the library, which that FreeLibrary does not stop: the
// thread wakes in unmapped code and the program ends in "Unhandled page
// fault on execute access" (now and then; on a loaded machine often). So the
// library stays loaded until the process ends, as Windows keeps a library
// loaded at exit anyway. On POSIX systems there is nothing to keep.
void KeepWindowSystemLibraries();

// A start-up failure told to a user who sees no console: the program was
// started with no console of its own that stays open once it ends (a
// double-click in Explorer gives it a console of its own that closes with
// it; GetConsoleProcessList then counts the program alone) and its standard
// output goes to no pipe or file that someone reads. On Windows it is then
// shown in a message box, title "Orvanel", until the user closes it; the
// program's lines on its streams stay as they are. On POSIX systems there
// is no such start, and nothing is shown.
//
// With ORVANEL_MESSAGE_BOX_FILE set to a file's name, a test can see the
// box: another thread finds its window and presses OK, and the box's title,
// text and result ("shown 1" when its OK was pressed) are added to the file.
void ShowStartFailure(const std::string& text);
