#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstring>

namespace rv {
namespace {

uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t bigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isPng(const uint8_t* b, size_t n) { return n >= 8 && std::memcmp(b, kPngSignature, 8) == 0; }
bool isJpeg(const uint8_t* b, size_t n) { return n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
// Particle descriptions may embed a TIFF; either byte order.
bool isTiff(const uint8_t* b, size_t n) {
    return n >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) || (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42));
}
bool isWebp(const uint8_t* b, size_t n) {
    return n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0;
}

// JPEG: the frame header (SOF0..SOF15 but DHT, JPG and DAC) holds the size; markers before it are
// skipped by their lengths.
bool jpegSize(const uint8_t* b, size_t n, uint32_t* w, uint32_t* h) {
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return false;
        uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        uint32_t len = bigEndian16(b + i + 2);
        if (len < 2) return false;
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 9 > n) return false;
            *h = bigEndian16(b + i + 5);
            *w = bigEndian16(b + i + 7);
            return true;
        }
        i += 2 + len;
    }
    return false;
}

std::string tooLarge(uint32_t w, uint32_t h) {
    const std::string limit = std::to_string(ImageDecoder::kMaxSide);
    return "image of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " + limit + " x " + limit +
           "; refused";
}

// --- PNG through libpng ------------------------------------------------------------------------
// libpng reports errors by longjmp: everything the jump may skip over is plain data, and what
// must be freed is reached through this record, which outlives the jump.
struct PngRead {
    const uint8_t* bytes;
    size_t count;
    size_t at;
    char error[160];
    uint8_t* pixels;       // malloc'd, handed to the PixelBuffer on success
    png_bytep* rows;       // malloc'd
    uint32_t width, height;
};

void pngReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    if (n > r->count - r->at) png_error(png, "the file ends inside the image data");
    std::memcpy(out, r->bytes + r->at, n);
    r->at += n;
}

void pngFail(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// True with r->pixels holding width * height * 4 bytes of RGBA; false with r->error set.
bool readPng(PngRead* r) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r, pngFail, pngWarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        std::snprintf(r->error, sizeof r->error, "out of memory");
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, r, pngReadBytes);
    png_set_user_limits(png, ImageDecoder::kMaxSide, ImageDecoder::kMaxSide);
    // Text and other side chunks are not images: a few megabytes of them is plenty.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
    // Everything to 8-bit RGBA, as SDL_image gives it: palettes and grey expanded, the
    // transparency chunk made alpha, 16-bit samples cut to their high byte, opaque images filled.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");
    r->width = w, r->height = h;
    r->pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4));
    r->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!r->pixels || !r->rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) r->rows[y] = r->pixels + size_t(y) * w * 4;
    png_read_image(png, r->rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

void ImageDecoder::prepare() {
    static const bool ready = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_TIF | IMG_INIT_WEBP), true);
    (void)ready;
}

bool ImageDecoder::headerSize(const uint8_t* b, size_t n, int* width, int* height, std::string* error) {
    uint32_t w = 0, h = 0;
    if (isPng(b, n)) {
        if (n < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
            *error = "PNG without a header chunk";
            return false;
        }
        w = bigEndian32(b + 16);
        h = bigEndian32(b + 20);
    } else if (isJpeg(b, n)) {
        if (!jpegSize(b, n, &w, &h)) {
            // The frame header lies beyond what was read (a long metadata block): the size is
            // checked once decoded.
            *width = *height = 0;
            return true;
        }
    } else if (isWebp(b, n)) {
        int ww = 0, hh = 0;
        if (!WebPGetInfo(b, n, &ww, &hh)) {
            *error = "WebP without a readable header";
            return false;
        }
        w = uint32_t(ww), h = uint32_t(hh);
    } else {
        *width = *height = 0;
        return true;
    }
    if (w == 0 || h == 0) {
        *error = "image of zero size";
        return false;
    }
    if (w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) {
        *error = tooLarge(w, h);
        return false;
    }
    *width = int(w);
    *height = int(h);
    return true;
}

ImageDecoder::Image ImageDecoder::decode(const uint8_t* bytes, size_t count) {
    Image out;
    if (!bytes || count == 0 || count > size_t(INT32_MAX)) {
        out.error = "empty or oversized image data";
        return out;
    }
    int hw = 0, hh = 0;
    if (!headerSize(bytes, count, &hw, &hh, &out.error)) return out;
    if (isPng(bytes, count)) return decodePng(bytes, count);
    if (isWebp(bytes, count)) return decodeWebp(bytes, count);
    return decodeOther(bytes, count);
}

ImageDecoder::Image ImageDecoder::decodePng(const uint8_t* bytes, size_t count) {
    Image out;
    PngRead r{bytes, count, 0, {}, nullptr, nullptr, 0, 0};
    const bool ok = readPng(&r);
    std::free(r.rows);
    if (!ok) {
        std::free(r.pixels);
        out.error = std::string("cannot decode image: ") + r.error;
        return out;
    }
    out.width = int(r.width), out.height = int(r.height);
    out.pixels = PixelBuffer::adoptBlock(r.pixels, size_t(r.width) * r.height * 4);
    return out;
}

ImageDecoder::Image ImageDecoder::decodeWebp(const uint8_t* bytes, size_t count) {
    Image out;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(bytes, count, &config.input) != VP8_STATUS_OK) {
        out.error = "cannot decode image: broken WebP header";
        return out;
    }
    if (config.input.has_animation) {
        out.error = "cannot decode image: animated WebP is not a still image";
        return out;
    }
    const int w = config.input.width, h = config.input.height;
    const size_t size = size_t(w) * size_t(h) * 4;
    PixelBuffer pixels = PixelBuffer::allocate(size);
    if (pixels.empty()) {
        out.error = "cannot decode image: out of memory";
        return out;
    }
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels.block();
    config.output.u.RGBA.stride = w * 4;
    config.output.u.RGBA.size = size;
    const VP8StatusCode status = WebPDecode(bytes, count, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        out.error = "cannot decode image: WebP data is " +
                    std::string(status == VP8_STATUS_NOT_ENOUGH_DATA ? "truncated" : "corrupt");
        return out;
    }
    out.width = w, out.height = h;
    out.pixels = std::move(pixels);
    return out;
}

ImageDecoder::Image ImageDecoder::decodeOther(const uint8_t* bytes, size_t count) {
    Image out;
    // Only the formats the game's files can hold reach SDL_image, each straight to its own loader:
    // its other loaders (SVG, XCF, XPM ...) are never needed and one of them leaks on damaged
    // input, and a typed load still tries every loader whose signature the bytes hold (a JPEG
    // start followed by "<svg" went to the SVG one).
    const bool jpeg = isJpeg(bytes, count);
    if (!jpeg && !isTiff(bytes, count)) {
        out.error = "cannot decode image: not a PNG, WebP, JPEG or TIFF file";
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(count));
    SDL_Surface* decoded = rw ? (jpeg ? IMG_LoadJPG_RW(rw) : IMG_LoadTIF_RW(rw)) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!decoded) {
        out.error = std::string("cannot decode image: ") + IMG_GetError();
        return out;
    }
    if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
        out.error = tooLarge(uint32_t(decoded->w), uint32_t(decoded->h));
        SDL_FreeSurface(decoded);
        return out;
    }
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32 || decoded->pitch != decoded->w * 4) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
    }
    if (!rgba) {
        out.error = std::string("cannot convert image: ") + SDL_GetError();
        return out;
    }
    out.width = rgba->w, out.height = rgba->h;
    out.pixels = PixelBuffer::adoptSurface(rgba);
    return out;
}

}  // namespace rv
