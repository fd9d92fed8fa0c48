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

#include <type_traits>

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
