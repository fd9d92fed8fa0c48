/*
 * Starts a program in a temporary folder with fork and execve, and follows it until it ends.
 * Launch prepares the folder, environment and arguments, then gives each output pipe a reader
 * thread that appends to a string under outputMutex_. Waiting is done by polling: a condition such
 * as Reap, Stdout or a window grab is tried until it holds or the time runs out. Reap records the
 * exit status, and the reader threads are joined after the program's end, when its output is
 * complete.
 */
#include "tests/support/OrvanelProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Wait.h"

extern char** environ;


std::string OrvanelExecutable() { return ORVANEL_EXECUTABLE; }
std::string SnapshotExecutable() { return ORVANEL_SNAPSHOT; }
std::string ProgramShaderFile() { return ORVANEL_SHADER_FILE; }

// Null means the set-up failed. A program that cannot be executed still gives an object, which
// then ends with status 127.
std::unique_ptr<OrvanelProcess> OrvanelProcess::Start(const RunOptions& options) {
    std::unique_ptr<OrvanelProcess> process(new OrvanelProcess());
    if (!process->Launch(options)) {
        return nullptr;
    }
    return process;
}

bool OrvanelProcess::Launch(const RunOptions& options) {
    folder_ = std::make_unique<TempFolder>("orvanel-test");
    if (!folder_->Made()) {
        return false;
    }
    workDir_ = folder_->Path();
    const std::string shaderPath = workDir_ + "/DurEdodu.glsl";
    // With kNone neither branch runs, and the folder holds no shader file.
    if (options.shaderFile == ShaderFile::kProgramCopy) {
        std::error_code ec;
        std::filesystem::copy_file(ProgramShaderFile(), shaderPath, ec);
        if (ec) {
            return false;
        }
    } else if (options.shaderFile == ShaderFile::kText) {
        std::ofstream(shaderPath, std::ios::binary) << options.shaderText;
    }

    // The child's environment is built before fork: after it, only
    // async-signal-safe calls are made.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; e++) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& change : options.env) {
            // Compares the name with its "=", so a change to HOME matches "HOME=/root" but leaves
            // "HOMEPAGE=x" alone.
            replaced = replaced || entry.compare(0, change.first.size() + 1, change.first + "=") == 0;
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    for (const auto& change : options.env) {
        if (!change.second.empty()) {
            env.push_back(change.first + "=" + change.second);
        }
    }
    // These pointers lead into env's strings, so env must not grow or change from here until
    // execve. The null entry marks the end of the list, and argv below is built the same way.
    std::vector<char*> envp;
    for (auto& entry : env) {
        envp.push_back(&entry[0]);
    }
    envp.push_back(nullptr);
    const std::string exe = options.executable.empty() ? OrvanelExecutable() : options.executable;
    std::vector<std::string> args = {exe};
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(&arg[0]);
    }
    argv.push_back(nullptr);

    if (exe != SnapshotExecutable()) {
        X11Window::ParkPointerInTheCorner();
    }
    // Close-on-exec keeps the pipes' own descriptors out of the new program. The copies dup2 makes
    // on standard output and error lack the flag and stay open.
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        return false;
    }
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        if (chdir(workDir_.c_str()) == 0) {
            execve(exe.c_str(), argv.data(), envp.data());
        }
        // Reached when chdir or execve fails. _exit skips the exit handlers and stdio buffers
        // copied from the parent, which exit would run and flush a second time.
        _exit(127);
    }
    // The parent must give up its write ends: while one is open, read would not report the end of
    // the pipe and the reader threads would not finish.
    close(out[1]);
    close(err[1]);
    stdoutReader_ = std::thread(&OrvanelProcess::ReadPipe, this, out[0], &stdout_);
    stderrReader_ = std::thread(&OrvanelProcess::ReadPipe, this, err[0], &stderr_);
    return true;
}

// Runs on a thread for each pipe, so a program that writes much is not stopped by a full one. The
// lock is taken for the append alone, not during the blocking read, so Stdout and Stderr can be
// called meanwhile.
void OrvanelProcess::ReadPipe(int fd, std::string* sink) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        std::lock_guard<std::mutex> lock(outputMutex_);
        sink->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
}

OrvanelProcess::~OrvanelProcess() {
    // The kill comes before the joins, which would otherwise wait for a running program to close
    // its pipes.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
    if (stdoutReader_.joinable()) {
        stdoutReader_.join();
    }
    if (stderrReader_.joinable()) {
        stderrReader_.join();
    }
    // The working folder goes with folder_, after the program and its pipes.
}

bool OrvanelProcess::Reap(bool block) {
    // A collected process must not be waited for again: its pid is free for the system to reuse.
    if (exited_) {
        return true;
    }
    int status = 0;
    // With WNOHANG a program still running gives 0, not its pid, and so false.
    const pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r != pid_) {
        return false;
    }
    exited_ = true;
    // An exit status of 3 stays 3; an end by SIGKILL, signal 9, gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// Can be called again after a success, since Reap remembers the end and a joined thread is no
// longer joinable. On time-out *status is left as it was.
bool OrvanelProcess::WaitForExit(double timeoutSeconds, int* status) {
    if (!WaitUntil([this] { return Reap(false); }, timeoutSeconds)) {
        return false;
    }
    // The pipes close when the program ends; all its output is in.
    if (stdoutReader_.joinable()) {
        stdoutReader_.join();
    }
    if (stderrReader_.joinable()) {
        stderrReader_.join();
    }
    *status = status_;
    return true;
}

::testing::AssertionResult OrvanelProcess::EndsOnEscape(double timeoutSeconds) {
    if (!SendKey("Escape")) {
        return ::testing::AssertionFailure() << "Escape could not be typed into the window";
    }
    int status = -1;
    if (!WaitForExit(timeoutSeconds, &status)) {
        return ::testing::AssertionFailure() << "still running " << timeoutSeconds << " s after Escape; it wrote:\n"
                                             << Stdout() << Stderr();
    }
    if (status != 0) {
        return ::testing::AssertionFailure() << "ended on Escape with status " << status << "; it wrote:\n"
                                             << Stdout() << Stderr();
    }
    return ::testing::AssertionSuccess();
}

std::string OrvanelProcess::Stdout() {
    std::lock_guard<std::mutex> lock(outputMutex_);
    return stdout_;
}

std::string OrvanelProcess::Stderr() {
    std::lock_guard<std::mutex> lock(outputMutex_);
    return stderr_;
}

bool OrvanelProcess::WaitForStdout(const std::string& text, double timeoutSeconds) {
    // Searches all the output so far, so a text printed before the call counts too.
    return WaitUntil([&] { return Stdout().find(text) != std::string::npos; }, timeoutSeconds);
}

long OrvanelProcess::StatusKb(const char* field) const {
    const std::size_t length = std::strlen(field);
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, length, field) == 0) {
            // From "VmRSS:    5120 kB", stol skips the blanks and stops at the unit, giving 5120.
            // An ended program has no such line, hence the -1 below.
            return std::stol(line.substr(length));
        }
    }
    return -1;
}

// Takes a plain function and a context so that the GrabWhen template in the header can poll
// without including Wait.h.
bool OrvanelProcess::WaitFor(bool (*poll)(void*), void* context, double timeoutSeconds) {
    return WaitUntil([&] { return poll(context); }, timeoutSeconds);
}

bool OrvanelProcess::WaitForWindow(double timeoutSeconds) {
    return window_.WaitFor(pid_, timeoutSeconds, [this] { return Reap(false); });
}
