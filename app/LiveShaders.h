// Live shader editing: while the program runs its shader file is watched,
// and a change (once settled), F5 or the panel's Reload button reloads it.
// A reload that fails prints its messages and then one line saying that the
// shaders loaded before still draw; the picture goes on unchanged.
#pragma once

#include <string>

class MessageCollector;

// When a reload asked for runs. A saving program may hold the file for a
// while where no one else can open it (on Windows, a writer that shares
// nothing and closes late), or have it away (deleted, then written anew): a
// reload then would fail and lose the save. So a reload waits until the
// file opens, looked at every kRetrySeconds, for at most kWaitSeconds after
// it was asked for, and then runs whatever it finds. Waiting blocks nothing:
// the loop goes on drawing and taking keys. Decides on the times and the
// looks the caller gives, so that every case fits in a table.
class ReloadWait {
public:
    static constexpr double kRetrySeconds = 0.05;
    static constexpr double kWaitSeconds = 5.0;
    // After this long without the file, the wait is said on standard error.
    static constexpr double kSayAfterSeconds = 1.0;

    // A reload is asked for; one that waits already keeps its start.
    void Ask(double now) {
        if (!waiting_) {
            waiting_ = true;
            since_ = now;
            nextLook_ = now;
            said_ = false;
        }
    }
    bool Waiting() const { return waiting_; }
    // True when a look at the file is due now; the caller then looks and
    // calls Looked.
    bool LookDue(double now) const { return waiting_ && now >= nextLook_; }
    // What the look saw: true when the reload runs now, because the file
    // opens or the wait is over.
    bool Looked(double now, bool opens) {
        if (opens || now - since_ >= kWaitSeconds) {
            waiting_ = false;
            return true;
        }
        nextLook_ = now + kRetrySeconds;
        return false;
    }
    // True once a wait, when it has lasted kSayAfterSeconds.
    bool SayNow(double now) {
        if (!waiting_ || said_ || now - since_ < kSayAfterSeconds) {
            return false;
        }
        said_ = true;
        return true;
    }

private:
    bool waiting_ = false;
    bool said_ = false;
    double since_ = 0.0;
    double nextLook_ = 0.0;
};

// Starts watching the shader file; run once after the scene's start-up.
// Makes no OpenGL call.
void StartLiveShaders(const std::string& shaderFile);
// Ends the watch.
void StopLiveShaders();

// The panel's line about the shaders after they were built, at start-up or
// by a reload: when they were loaded, or what went wrong (the errors at the
// file's lines where the compiler placed them, else the messages' first
// lines).
void NoteShaderBuild(bool built, const MessageCollector& messages);

// Once per pass of the loop, before the frame: reloads when a change is
// due or a reload was asked for, once the file opens (ReloadWait), and then
// returns true (the picture or the panel's status line may have changed,
// whether or not the new shaders built). Otherwise it makes no OpenGL call:
// it reads the watch's queue and, while a reload waits, tries to open the
// file.
bool ServiceLiveShaders();

// Reloads now: the scene's transaction, the projection for new programs,
// the messages, and the panel's status line. True when the new shaders draw.
bool ReloadShaderFile();
