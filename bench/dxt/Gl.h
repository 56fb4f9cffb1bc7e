// The few GL entry points the bench calls on the SDL renderer's own context, fetched through SDL
// so nothing links against libGL directly.
#pragma once

#include <SDL.h>
#include <SDL_opengl.h>

namespace texbench {

struct Gl {
    PFNGLCOMPRESSEDTEXIMAGE2DPROC compressedTexImage2D = nullptr;
    PFNGLGETCOMPRESSEDTEXIMAGEPROC getCompressedTexImage = nullptr;
    void(APIENTRY* texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
    void(APIENTRY* getTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*) = nullptr;
    void(APIENTRY* getIntegerv)(GLenum, GLint*) = nullptr;
    const GLubyte*(APIENTRY* getString)(GLenum) = nullptr;
    GLenum(APIENTRY* getError)() = nullptr;
    void(APIENTRY* finish)() = nullptr;
    void(APIENTRY* pixelStorei)(GLenum, GLint) = nullptr;

    // False (with a line on stderr) when the context lacks any of them.
    bool load();
    // Drains the error queue, returning the first error (GL_NO_ERROR when none).
    GLenum error() const;
};

}  // namespace texbench
