// The scene of the benchmarks, set up once in an invisible 800 x 600 window
// as main sets it up, with the shader file of the build directory.
#pragma once

struct GLFWwindow;

// True once the scene is ready; it is made on the first call.
bool SceneReady();
// Its window, once SceneReady has made it.
extern GLFWwindow* benchWindow;

// Standard output sent to /dev/null while it lives, so that what the code
// under test prints (a reload's line, the probe's block) leaves the table
// clean; restored, flushed, when it goes.
class QuietStdout {
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved_;
};
