/*
 * Creates an ordinary SDL texture, fills it by one of three paths and measures the time and the
 * stored size. upload binds the texture through SDL_GL_BindTexture, so the raw GL calls act on the
 * very name SDL draws from, and after a compressed upload it asks levelInfo for the size.
 * readBlocks starts from levelInfo too, since it needs that size before it can copy. The Gl passed
 * in must have been loaded first.
 */
#include "DeviceTexture.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "Dxt.h"

namespace texbench {
namespace {

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

const char* pathName(Path p) {
    return p == Path::RGBA8 ? "rgba8" : p == Path::OURS ? "dxt-ours" : "dxt-mesa";
}

bool parsePath(const char* text, Path* out) {
    // Compares with what pathName returns, so accepted and printed spellings cannot drift apart.
    // *out is left alone when nothing matches.
    for (Path p : {Path::RGBA8, Path::OURS, Path::MESA})
        if (std::strcmp(text, pathName(p)) == 0) return *out = p, true;
    return false;
}

LevelInfo levelInfo(const Gl& gl, SDL_Texture* t) {
    LevelInfo info;
    // A failed bind returns the zeroed info, which readBlocks then takes as not compressed.
    if (SDL_GL_BindTexture(t, nullptr, nullptr) != 0) return info;
    gl.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &info.internalFormat);
    gl.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &info.compressed);
    // GL raises an error when asked for the compressed size of an uncompressed level, so
    // compressed is read first.
    if (info.compressed)
        gl.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &info.compressedBytes);
    SDL_GL_UnbindTexture(t);
    return info;
}

std::vector<uint8_t> readBlocks(const Gl& gl, SDL_Texture* t) {
    const LevelInfo info = levelInfo(gl, t);
    std::vector<uint8_t> blocks;
    if (!info.compressed || info.compressedBytes <= 0) return blocks;
    // glGetCompressedTexImage is given no buffer length and writes the whole level, so the vector
    // must have its full size beforehand.
    blocks.resize(size_t(info.compressedBytes));
    SDL_GL_BindTexture(t, nullptr, nullptr);
    gl.getCompressedTexImage(GL_TEXTURE_2D, 0, blocks.data());
    SDL_GL_UnbindTexture(t);
    return blocks;
}

Uploaded upload(SDL_Renderer* r, const Gl& gl, const Image& image, Path path, SDL_TextureAccess access) {
    Uploaded u;
    u.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, access, image.w, image.h);
    if (!u.texture) {
        std::fprintf(stderr, "texture_study: SDL_CreateTexture %dx%d: %s\n", image.w, image.h, SDL_GetError());
        return u;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    if (path == Path::RGBA8) {
        const auto t0 = std::chrono::steady_clock::now();
        SDL_UpdateTexture(u.texture, nullptr, image.rgba.data(), image.w * 4);
        // SDL batches its commands: the flush hands them to the GL and glFinish waits for them, so
        // the clock covers the finished upload.
        SDL_RenderFlush(r);
        gl.finish();
        u.uploadSeconds = since(t0);
        u.deviceBytes = image.rgba.size();
        return u;
    }
    // The format decides the size: 256 x 256 takes 32768 bytes as DXT1 and 65536 as DXT5.
    u.dxt1 = dxt::isOpaque(image.rgba.data(), image.w, image.h);
    const dxt::Format f = u.dxt1 ? dxt::Format::DXT1 : dxt::Format::DXT5;
    const GLenum glFormat = u.dxt1 ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    std::vector<uint8_t> blocks;
    if (path == Path::OURS) {
        const auto t0 = std::chrono::steady_clock::now();
        blocks = dxt::encode(f, image.rgba.data(), image.w, image.h);
        u.encodeSeconds = since(t0);
    }
    float texw = 0, texh = 0;
    if (SDL_GL_BindTexture(u.texture, &texw, &texh) != 0) {
        std::fprintf(stderr, "texture_study: SDL_GL_BindTexture: %s\n", SDL_GetError());
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
        return u;
    }
    // Empties the error queue, so that the check after the upload sees only errors raised by it.
    gl.error();
    const auto t0 = std::chrono::steady_clock::now();
    if (path == Path::OURS)
        gl.compressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, image.w, image.h, 0, GLsizei(blocks.size()), blocks.data());
    else {
        // SDL_UpdateTexture leaves its row length in the unpack state: any earlier upload of
        // another width would shear these rows.
        gl.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.texImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), image.w, image.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    gl.finish();
    u.uploadSeconds = since(t0);
    const GLenum err = gl.error();
    SDL_GL_UnbindTexture(u.texture);
    if (err != GL_NO_ERROR) {
        std::fprintf(stderr, "texture_study: %s upload of %dx%d failed: GL error 0x%x\n", pathName(path), image.w, image.h, err);
        SDL_DestroyTexture(u.texture);
        u.texture = nullptr;
        return u;
    }
    // Runs after the unbind because levelInfo binds and unbinds the texture itself.
    u.deviceBytes = size_t(levelInfo(gl, u.texture).compressedBytes);
    return u;
}

}  // namespace texbench
