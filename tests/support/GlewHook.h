// One of GLEW's entry points replaced for as long as a hook lives, then put
// back: tests count, record or refuse the calls the code under test makes.
// GLEW keeps each entry point in a global pointer (glCreateShader names
// __glewCreateShader), which the hook swaps.
//
//   GLuint GLAPIENTRY Recording(GLenum type) {
//       made.push_back(GlewHook<glCreateShader>::Real()(type));
//       return made.back();
//   }
//   GlewHook<glCreateShader> hook(Recording);
//
// Hooks of one entry point nest: an inner one replaces the outer one's
// function, and Real() is always the entry point as it was before the
// innermost hook, so that a wrapper never calls itself.
#pragma once

#include "gl/GlApi.h"

#include <type_traits>
#include <vector>

template <auto& Entry>
class GlewHook {
public:
    using Function = std::remove_reference_t<decltype(Entry)>;

    explicit GlewHook(Function replacement) : before_(Entry), realBefore_(real_) {
        real_ = Entry;
        Entry = replacement;
    }
    ~GlewHook() {
        Entry = before_;
        real_ = realBefore_;
    }
    GlewHook(const GlewHook&) = delete;
    GlewHook& operator=(const GlewHook&) = delete;

    // What the entry point was before the innermost hook: the function a
    // wrapper calls on to.
    static Function Real() { return real_; }

private:
    Function before_;
    Function realBefore_;
    static inline Function real_ = nullptr;
};

// The shaders and programs made through glCreateShader and glCreateProgram
// while it lives, in the order made: what the code under test created, for
// a test to follow or to look for after a teardown. One at a time.
class CreationRecorder {
public:
    CreationRecorder() : shaderHook_(RecordShader), programHook_(RecordProgram) { current_ = this; }
    ~CreationRecorder() { current_ = nullptr; }
    CreationRecorder(const CreationRecorder&) = delete;
    CreationRecorder& operator=(const CreationRecorder&) = delete;

    const std::vector<GLuint>& Shaders() const { return shaders_; }
    const std::vector<GLuint>& Programs() const { return programs_; }
    // Both kinds in the order made.
    const std::vector<GLuint>& Made() const { return made_; }
    void Clear() {
        shaders_.clear();
        programs_.clear();
        made_.clear();
    }

private:
    static GLuint GLAPIENTRY RecordShader(GLenum type) {
        const GLuint shader = GlewHook<glCreateShader>::Real()(type);
        current_->shaders_.push_back(shader);
        current_->made_.push_back(shader);
        return shader;
    }
    static GLuint GLAPIENTRY RecordProgram() {
        const GLuint program = GlewHook<glCreateProgram>::Real()();
        current_->programs_.push_back(program);
        current_->made_.push_back(program);
        return program;
    }

    static inline CreationRecorder* current_ = nullptr;
    std::vector<GLuint> shaders_, programs_, made_;
    GlewHook<glCreateShader> shaderHook_;
    GlewHook<glCreateProgram> programHook_;
};
