/*
 * Looks up the GL functions by name through SDL and reads GL errors. load has to succeed, with the
 * context current, before any other use, as the pointers start null.
 */
#include "Gl.h"

#include <cstdio>

namespace texbench {

template <typename F>
static bool fetch(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!f) std::fprintf(stderr, "texture_study: no GL entry point %s\n", name);
    return f != nullptr;
}

bool Gl::load() {
    // fetch stands left of && from here on, so it runs even after a failure and each missing name
    // gets reported.
    bool ok = fetch(compressedTexImage2D, "glCompressedTexImage2D");
    ok = fetch(getCompressedTexImage, "glGetCompressedTexImage") && ok;
    ok = fetch(texImage2D, "glTexImage2D") && ok;
    ok = fetch(getTexLevelParameteriv, "glGetTexLevelParameteriv") && ok;
    ok = fetch(getIntegerv, "glGetIntegerv") && ok;
    ok = fetch(getString, "glGetString") && ok;
    ok = fetch(getError, "glGetError") && ok;
    ok = fetch(finish, "glFinish") && ok;
    ok = fetch(pixelStorei, "glPixelStorei") && ok;
    return ok;
}

GLenum Gl::error() const {
    GLenum first = GL_NO_ERROR;
    for (GLenum e = getError(); e != GL_NO_ERROR; e = getError())
        if (first == GL_NO_ERROR) first = e;
    return first;
}

}  // namespace texbench
