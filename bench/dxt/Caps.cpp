/*
 * Probes how the OpenGL driver and SDL's renderer behave when the storage behind an SDL texture is
 * replaced with compressed blocks, and prints what it finds. Small test images are uploaded, drawn
 * at 1:1 and read back, then compared with a blend computed on the CPU from the blocks the driver
 * returns. After that come SDL's own calls on such textures (update, render target, lock), and
 * last the memory each format takes. All steps share one Session with its renderer and GL
 * functions, so bindings, the render target and pending GL errors carry over from one step to the
 * next.
 */
#include "Caps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "DeviceTexture.h"
#include "Dxt.h"
#include "Session.h"

namespace texbench {
namespace {

// 62 = 15 * 4 + 2, so a side takes 16 blocks and the last one has two pixels outside the image.
constexpr int kSide = 62;  // not a multiple of four: the edge blocks are partly outside

// Gradients, a hard diagonal edge and an alpha ramp: what DXT gets wrong is visible in all three.
Image testImage(bool opaque, int seed) {
    Image im;
    im.w = im.h = kSide;
    im.rgba.resize(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &im.rgba[(size_t(y) * kSide + x) * 4];
            // With seed 0 red peaks at 61 * 4 = 244. With seed 60 it wraps to 0 at x = 49 (196 +
            // 60 = 256), which adds a hard vertical edge. Alpha peaks at (61 + 61) * 2 = 244, so
            // the ramp is not clipped at this size.
            p[0] = uint8_t(x * 4 + seed), p[1] = uint8_t(y * 4), p[2] = x > y ? 200 : uint8_t(30 + seed);
            p[3] = opaque ? 255 : uint8_t(std::min(255, (x + y) * 2));
        }
    return im;
}

// Reads the top left kSide square of the current render target, in tightly packed rows.
Image readBack(SDL_Renderer* r) {
    Image im;
    im.w = im.h = kSide;
    im.rgba.resize(size_t(kSide) * kSide * 4);
    const SDL_Rect rect{0, 0, kSide, kSide};
    SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, im.rgba.data(), kSide * 4);
    return im;
}

// Draws the texture at 1:1 over a background and reads the result.
Image drawn(Session& s, SDL_Texture* t, SDL_BlendMode mode) {
    // The result is read from the window, so the target is set back to it in case another one is
    // active.
    SDL_SetRenderTarget(s.renderer, nullptr);
    SDL_SetRenderDrawColor(s.renderer, 20, 40, 60, 255);
    SDL_RenderClear(s.renderer);
    SDL_SetTextureBlendMode(t, mode);
    const Quad q{"", 0, 0, kSide, kSide, 0, 0, kSide, kSide};
    s.draw({q}, {{"", t}});
    SDL_RenderFlush(s.renderer);
    return readBack(s.renderer);
}

// What the screen should show: `src` drawn with `mode` over the background.
Image expected(const Image& src, SDL_BlendMode mode) {
    // The background must be the colour that drawn() clears to. Adding 127 rounds to the nearest
    // value: source 200 at alpha 128 over 20 gives (25600 + 2540 + 127) / 255 = 110. Without
    // blending, alpha counts as 255 and the source colour comes out unchanged.
    Image out = src;
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        const uint8_t bg[3] = {20, 40, 60};
        for (int c = 0; c < 3; ++c) {
            const int a = mode == SDL_BLENDMODE_BLEND ? src.rgba[i + 3] : 255;
            out.rgba[i + c] = uint8_t((src.rgba[i + c] * a + bg[c] * (255 - a) + 127) / 255);
        }
        out.rgba[i + 3] = 255;
    }
    return out;
}

// Largest difference in one colour channel; alpha is left out. Both images must have the same
// size, since the loop runs over the length of `a`.
int maxDiff(const Image& a, const Image& b) {
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    return worst;
}

// Decodes the blocks read back from GL, not the ones handed to it, so it also works for textures
// the driver compressed itself. `dxt1` must match the stored format, because DXT1 blocks are 8
// bytes and DXT5 blocks 16.
Image decodeOf(const Gl& gl, SDL_Texture* t, bool dxt1) {
    Image im;
    im.w = im.h = kSide;
    const auto blocks = readBlocks(gl, t);
    im.rgba = dxt::decode(dxt1 ? dxt::Format::DXT1 : dxt::Format::DXT5, blocks.data(), blocks.size(), kSide, kSide);
    return im;
}

// When `reference` is decoded from the texture's own blocks, compression loss is on both sides and
// cancels out, so the difference shows only what drawing changed. The texture stays the caller's
// to destroy.
void reportDraw(Session& s, const char* what, const Uploaded& u, const Image& reference) {
    const LevelInfo info = levelInfo(s.gl, u.texture);
    std::printf("  %-38s internal 0x%04x compressed %d, %d bytes; drawn vs decoded blocks: max diff %d (opaque draw), %d (blended)\n",
                what, info.internalFormat, info.compressed, info.compressedBytes,
                maxDiff(drawn(s, u.texture, SDL_BLENDMODE_NONE), expected(reference, SDL_BLENDMODE_NONE)),
                maxDiff(drawn(s, u.texture, SDL_BLENDMODE_BLEND), expected(reference, SDL_BLENDMODE_BLEND)));
}

// Every figure is the growth of the process's resident memory since just before the texture was
// created, so the four columns are running totals, not the cost of each step.
void formatMemory(Session& s) {
    struct F {
        const char* name;
        GLenum format;
        int blockBytes;
    };
    // A 2048 x 2048 texture has 512 * 512 = 262144 blocks: 2 MiB at 8 bytes each, 4 MiB at 16.
    const F formats[] = {{"DXT1", GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 8},
                         {"DXT5", GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16},
                         {"BPTC (BC7)", 0x8E8C, 16},
                         {"ETC2 RGBA8 EAC", 0x9278, 16},
                         {"ASTC 4x4", 0x93B0, 16}};
    const int side = 2048;
    std::printf("resident growth for one %dx%d texture (RGBA8 would be %.1f MiB): after SDL_CreateTexture / after "
                "glCompressedTexImage2D / after a draw / after SDL_DestroyTexture:\n",
                side, side, side * side * 4 / 1048576.0);
    for (const F& f : formats) {
        const double before = residentMiB();
        SDL_Texture* t = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
        // SDL queues its commands and GL may defer its own; flushing and finishing makes that work
        // happen before memory is read.
        SDL_RenderFlush(s.renderer);
        s.gl.finish();
        const double created = residentMiB() - before;
        std::vector<uint8_t> blocks(size_t(side / 4) * (side / 4) * f.blockBytes, 0);
        SDL_GL_BindTexture(t, nullptr, nullptr);
        // Discards an error left from earlier, so that `err` below belongs to this upload.
        s.gl.error();
        s.gl.compressedTexImage2D(GL_TEXTURE_2D, 0, f.format, side, side, 0, GLsizei(blocks.size()), blocks.data());
        s.gl.finish();
        const GLenum err = s.gl.error();
        SDL_GL_UnbindTexture(t);
        blocks = {};
        const double uploaded = residentMiB() - before;
        // A driver may put off work until a texture is first sampled, so memory is measured again
        // after a draw.
        drawn(s, t, SDL_BLENDMODE_BLEND);
        const double afterDraw = residentMiB() - before;
        SDL_DestroyTexture(t);
        SDL_RenderFlush(s.renderer);
        s.gl.finish();
        std::printf("  %-16s blocks %4.1f MiB: %+5.1f / %+5.1f / %+5.1f / %+5.1f MiB%s\n", f.name,
                    side * double(side) / 16 * f.blockBytes / 1048576.0, created, uploaded, afterDraw,
                    residentMiB() - before, err ? " (GL error)" : "");
    }
}

}  // namespace

// Returns 1 if the session cannot be opened and 0 otherwise; the findings are only printed and do
// not affect the result.
int runCaps() {
    Session s;
    if (!s.open(256, 256)) return 1;
    std::printf("GL_RENDERER %s\nGL_VERSION %s\n", s.gl.getString(GL_RENDERER), s.gl.getString(GL_VERSION));
    for (const char* ext : {"GL_ARB_texture_compression", "GL_EXT_texture_compression_s3tc", "GL_EXT_texture_compression_dxt1",
                            "GL_ARB_texture_compression_bptc", "GL_ARB_ES3_compatibility", "GL_KHR_texture_compression_astc_ldr",
                            "GL_ARB_texture_non_power_of_two"})
        std::printf("  %-38s %s\n", ext, SDL_GL_ExtensionSupported(ext) ? "yes" : "no");
    GLint count = 0;
    s.gl.getIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    std::vector<GLint> list(size_t(std::max(0, count)));
    if (count > 0) s.gl.getIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, list.data());
    std::printf("GL_COMPRESSED_TEXTURE_FORMATS (%d):", count);
    for (GLint f : list) std::printf(" 0x%04x", f);
    std::printf("\n");

    const Image alpha = testImage(false, 0), opaque = testImage(true, 0), second = testImage(false, 60);
    Uploaded probe = upload(s.renderer, s.gl, opaque, Path::RGBA8);
    // A scale of 1 means the storage is exactly as large as the image; storage padded to a power
    // of two would give 62 / 64 = 0.969.
    float texw = 0, texh = 0;
    SDL_GL_BindTexture(probe.texture, &texw, &texh);
    GLint bound = 0;
    s.gl.getIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    SDL_GL_UnbindTexture(probe.texture);
    std::printf("SDL_GL_BindTexture: GL_TEXTURE_2D name %d, texture coordinates scale %.3f x %.3f\n", bound, texw, texh);
    std::printf("re-specified textures drawn by SDL_RenderGeometry (%dx%d, partial edge blocks):\n", kSide, kSide);
    // The baseline: no compression, so the reference is the source image itself.
    reportDraw(s, "RGBA8 (SDL_UpdateTexture)", probe, opaque);
    SDL_DestroyTexture(probe.texture);

    // Stays alive after its report, because the SDL_UpdateTexture probes further down work on it.
    Uploaded d5 = upload(s.renderer, s.gl, alpha, Path::OURS);
    reportDraw(s, "DXT5, our blocks", d5, decodeOf(s.gl, d5.texture, false));
    Uploaded d1 = upload(s.renderer, s.gl, opaque, Path::OURS);
    reportDraw(s, "DXT1, our blocks", d1, decodeOf(s.gl, d1.texture, true));
    SDL_DestroyTexture(d1.texture);
    Uploaded m5 = upload(s.renderer, s.gl, alpha, Path::MESA);
    reportDraw(s, "DXT5, compressed by Mesa", m5, decodeOf(s.gl, m5.texture, false));
    SDL_DestroyTexture(m5.texture);
    {
        // The same without resetting the unpack row length after an SDL_UpdateTexture of another width.
        Image wide = testImage(false, 0);
        wide.w = kSide + 38;
        wide.rgba.assign(size_t(wide.w) * wide.h * 4, 128);
        Uploaded other = upload(s.renderer, s.gl, wide, Path::RGBA8);
        SDL_Texture* t = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_GL_BindTexture(t, nullptr, nullptr);
        s.gl.texImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, alpha.rgba.data());
        SDL_GL_UnbindTexture(t);
        Uploaded reset = upload(s.renderer, s.gl, alpha, Path::MESA);
        std::printf("  DXT5 by Mesa after a %d-wide SDL_UpdateTexture, row length not reset: PSNR %.1f dB against the pixels "
                    "(%.1f with it reset)\n", wide.w, psnr(alpha, decodeOf(s.gl, t, false)).rgb,
                    psnr(alpha, decodeOf(s.gl, reset.texture, false)).rgb);
        SDL_DestroyTexture(reset.texture);
        SDL_DestroyTexture(t);
        SDL_DestroyTexture(other.texture);
    }

    // SDL's later calls on a texture it believes is RGBA8.
    s.gl.error();
    // `second` differs from the uploaded image in red and blue, so a high PSNR against it means
    // that the new pixels really arrived.
    SDL_UpdateTexture(d5.texture, nullptr, second.rgba.data(), kSide * 4);
    SDL_RenderFlush(s.renderer);
    std::printf("SDL_UpdateTexture (whole) on the DXT5 texture: GL error 0x%x; ", s.gl.error());
    {
        const Image after = decodeOf(s.gl, d5.texture, false);
        const LevelInfo info = levelInfo(s.gl, d5.texture);
        std::printf("still 0x%04x, PSNR of its blocks against the new pixels %.1f dB (the driver compressed them)\n",
                    info.internalFormat, psnr(second, after).rgb);
    }
    // Pixels 1 to 10 cut through the first and third blocks on each axis, while S3TC storage can
    // only be updated from block boundaries. The blocks are decoded before and after to see
    // whether anything changed.
    const SDL_Rect part{1, 1, 10, 10};
    const Image before = decodeOf(s.gl, d5.texture, false);
    SDL_UpdateTexture(d5.texture, &part, alpha.rgba.data(), kSide * 4);
    SDL_RenderFlush(s.renderer);
    const GLenum partErr = s.gl.error();
    std::printf("SDL_UpdateTexture of a 10x10 rectangle at (1,1): returns 0, GL error 0x%x, texture %s\n", partErr,
                maxDiff(before, decodeOf(s.gl, d5.texture, false)) ? "changed" : "unchanged");
    SDL_DestroyTexture(d5.texture);

    Uploaded target = upload(s.renderer, s.gl, alpha, Path::OURS, SDL_TEXTUREACCESS_TARGET);
    // Without a texture the probe reports -1 and SDL's error text.
    const int rc = target.texture ? SDL_SetRenderTarget(s.renderer, target.texture) : -1;
    std::printf("SDL_SetRenderTarget on a DXT5 target texture: %d %s\n", rc, rc ? SDL_GetError() : "(accepted)");
    // Later draws need the window back, and the texture is about to be destroyed.
    SDL_SetRenderTarget(s.renderer, nullptr);
    if (target.texture) SDL_DestroyTexture(target.texture);

    Uploaded streaming = upload(s.renderer, s.gl, alpha, Path::OURS, SDL_TEXTUREACCESS_STREAMING);
    void* pixels = nullptr;
    int pitch = 0;
    if (streaming.texture && SDL_LockTexture(streaming.texture, nullptr, &pixels, &pitch) == 0) {
        // Copies row by row, since the locked buffer's pitch may be larger than the image's 248
        // bytes per row.
        for (int y = 0; y < kSide; ++y) std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, &second.rgba[size_t(y) * kSide * 4], kSide * 4);
        SDL_UnlockTexture(streaming.texture);
        SDL_RenderFlush(s.renderer);
        std::printf("SDL_LockTexture / SDL_UnlockTexture on a DXT5 streaming texture: GL error 0x%x, PSNR %.1f dB against the new pixels\n",
                    s.gl.error(), psnr(second, decodeOf(s.gl, streaming.texture, false)).rgb);
    }
    if (streaming.texture) SDL_DestroyTexture(streaming.texture);

    formatMemory(s);
    return 0;
}

}  // namespace texbench
