/*
 * Starts a private X server, points DISPLAY at it and writes the resource text to its root window.
 * The constructor runs these steps in order and stops at the first failure, leaving the reason in
 * why_ and display_ null. The destructor undoes whatever was reached, also after a failure.
 * DISPLAY belongs to the whole process, so objects whose lives overlap have to end in reverse
 * order.
 */
#include "tests/support/XftDpi.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

Display* Of(void* display) { return static_cast<Display*>(display); }

// A loaded machine may take a while to start a server.
const double kStartSeconds = 60.0;

}  // namespace

XftDpi::XftDpi(int dpi) {
    // Copied into a string, since StartServer replaces the variable and getenv's pointer need not
    // outlast that.
    if (const char* display = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = display;
    }
    if (!StartServer()) {
        return;
    }
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        why_ = "the private X server " + std::string(std::getenv("DISPLAY")) + " refused the connection";
        return;
    }
    // A dpi of 144 gives "Xft.dpi:", a tab and 144, which is a scale of 144 / 96 = 1.5.
    const std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(Of(display_), DefaultRootWindow(Of(display_)), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    // The property must be on the server before a program is started that reads it.
    XSync(Of(display_), False);
}

// Xvfb says its display's number on a pipe once it takes connections
// (-displayfd), so nothing waits on a guess; it picks a free number itself.
bool XftDpi::StartServer() {
    // The write end stays open across the spawn, the read end does not.
    int ready[2];
    if (pipe(ready) != 0 || fcntl(ready[0], F_SETFD, FD_CLOEXEC) != 0) {
        why_ = "no pipe for the X server";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"Xvfb",     "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp", "-noreset"};
    // These pointers lead into the strings of args, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy closed the server holds the write end, so read reports the end of the pipe if
    // it exits early, instead of waiting out the time.
    close(ready[1]);
    if (spawned != 0) {
        close(ready[0]);
        why_ = "Xvfb could not be started (scripts/install-deps.sh installs it)";
        return false;
    }
    server_ = pid;
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
    // The number may come in pieces, so only the newline ends it: "12\n" becomes ":12".
    while (number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p = {ready[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char c[16];
        const ssize_t n = read(ready[0], c, sizeof c);
        if (n <= 0) {
            break;
        }
        number.append(c, static_cast<size_t>(n));
    }
    close(ready[0]);
    // server_ is already set here, so the destructor still ends a server that stayed silent.
    if (number.find('\n') == std::string::npos) {
        why_ = "Xvfb did not say its display in " + std::to_string(static_cast<int>(kStartSeconds)) + " s";
        return false;
    }
    setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    return true;
}

// The connection is closed while the server still runs, because Xlib ends the process when it
// finds a connection broken. waitpid then collects the ended child.
XftDpi::~XftDpi() {
    if (display_ != nullptr) {
        XCloseDisplay(Of(display_));
    }
    if (server_ > 0) {
        kill(static_cast<pid_t>(server_), SIGTERM);
        int status = 0;
        waitpid(static_cast<pid_t>(server_), &status, 0);
    }
    if (hadDisplay_) {
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}
