/*
 * Turns RGBA8 pixels into S3TC blocks and back, one 4 x 4 block at a time. encode gathers 16
 * pixels, writes an alpha block first for DXT5, then a colour block; decode walks the blocks in
 * the same order. Both sides build their colours with palette and alphaPalette, so the error the
 * encoder minimises is measured against the values decode will produce. No state is kept between
 * blocks.
 */
#include "Dxt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dxt {
namespace {

struct Rgb {
    float r, g, b;
};

// Rounds to the nearest step: 128 in five bits is 128 * 31 / 255 = 15.56, stored as 16. The clamp
// matters for the least-squares endpoints, which can fall outside 0..255.
uint16_t to565(const Rgb& c) {
    auto q = [](float v, int bits) {
        const int maxv = (1 << bits) - 1;
        return std::clamp(int(std::lround(v * maxv / 255.f)), 0, maxv);
    };
    return uint16_t((q(c.r, 5) << 11) | (q(c.g, 6) << 5) | q(c.b, 5));
}

// Copies the top bits into the low ones so that full scale stays full: 31 becomes 248 | 7 = 255,
// and 16 becomes 128 | 4 = 132.
void from565(uint16_t c, uint8_t out[3]) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = uint8_t((r << 3) | (r >> 2));
    out[1] = uint8_t((g << 2) | (g >> 4));
    out[2] = uint8_t((b << 3) | (b >> 2));
}

// The four colours a four-colour block can take.
void palette(uint16_t c0, uint16_t c1, uint8_t pal[4][3]) {
    from565(c0, pal[0]);
    from565(c1, pal[1]);
    for (int k = 0; k < 3; ++k) {
        // Entry 2 lies nearer c0 and entry 3 nearer c1: from 255 and 0 they are 170 and 85.
        pal[2][k] = uint8_t((2 * pal[0][k] + pal[1][k] + 1) / 3);
        pal[3][k] = uint8_t((pal[0][k] + 2 * pal[1][k] + 1) / 3);
    }
}

// Takes the nearest palette entry for each pixel, the lower index on a tie, and packs pixel i at
// bit 2 * i. The error is weighted by alpha, so a clear pixel adds nothing to it.
uint32_t pickIndices(const uint8_t px[16][4], const uint8_t pal[4][3], float* error) {
    uint32_t bits = 0;
    float total = 0.f;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestD = 1 << 30;
        for (int p = 0; p < 4; ++p) {
            const int dr = px[i][0] - pal[p][0], dg = px[i][1] - pal[p][1], db = px[i][2] - pal[p][2];
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestD) bestD = d, best = p;
        }
        total += float(bestD) * px[i][3];
        bits |= uint32_t(best) << (2 * i);
    }
    if (error) *error = total;
    return bits;
}

// Endpoints along the block's principal axis (alpha-weighted), then one least-squares refit of
// the endpoints to the chosen indices, kept only when it lowers the error: the fit of stb-style
// fast encoders, good to a dB or two of a cluster fit at a small part of its time.
void encodeColour(const uint8_t px[16][4], uint8_t out[8]) {
    float wsum = 0.f;
    Rgb mean{0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        const float w = px[i][3] / 255.f;
        wsum += w;
        mean.r += w * px[i][0], mean.g += w * px[i][1], mean.b += w * px[i][2];
    }
    // A block whose pixels are all clear skips the fit and is written as eight zero bytes.
    uint16_t c0 = 0, c1 = 0;
    uint32_t bits = 0;
    if (wsum > 0.f) {
        mean.r /= wsum, mean.g /= wsum, mean.b /= wsum;
        // The upper triangle of the symmetric covariance matrix: rr, rg, rb, gg, gb, bb.
        float cov[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 16; ++i) {
            const float w = px[i][3] / 255.f;
            const float r = px[i][0] - mean.r, g = px[i][1] - mean.g, b = px[i][2] - mean.b;
            cov[0] += w * r * r, cov[1] += w * r * g, cov[2] += w * r * b;
            cov[3] += w * g * g, cov[4] += w * g * b, cov[5] += w * b * b;
        }
        Rgb axis{1.f, 1.f, 1.f};
        // Power iteration: multiplying by the matrix again and again turns the vector towards the
        // direction of greatest spread, and dividing by the largest component keeps it in range. A
        // block of one colour has a zero matrix, so the loop stops at once with the starting axis.
        for (int it = 0; it < 8; ++it) {
            const Rgb n{cov[0] * axis.r + cov[1] * axis.g + cov[2] * axis.b,
                        cov[1] * axis.r + cov[3] * axis.g + cov[4] * axis.b,
                        cov[2] * axis.r + cov[4] * axis.g + cov[5] * axis.b};
            const float len = std::max({std::fabs(n.r), std::fabs(n.g), std::fabs(n.b)});
            if (len < 1e-6f) break;
            axis = {n.r / len, n.g / len, n.b / len};
        }
        float lo = 1e30f, hi = -1e30f;
        Rgb clo = mean, chi = mean;
        for (int i = 0; i < 16; ++i) {
            // Clear pixels must not become endpoints, whatever colour they hold.
            if (px[i][3] == 0) continue;
            const float t = (px[i][0] - mean.r) * axis.r + (px[i][1] - mean.g) * axis.g +
                            (px[i][2] - mean.b) * axis.b;
            if (t < lo) lo = t, clo = {float(px[i][0]), float(px[i][1]), float(px[i][2])};
            if (t > hi) hi = t, chi = {float(px[i][0]), float(px[i][1]), float(px[i][2])};
        }
        c0 = to565(chi), c1 = to565(clo);
        uint8_t pal[4][3];
        float err = 0.f;
        // DXT1 reads c0 > c1 as four-colour mode. Swapping before the palette is built means no
        // index has to be remapped.
        if (c0 < c1) std::swap(c0, c1);
        palette(c0, c1, pal);
        bits = pickIndices(px, pal, &err);

        // Least squares for the two endpoints given each pixel's weight along the palette.
        static const float kAlong[4] = {1.f, 0.f, 2.f / 3.f, 1.f / 3.f};
        // Sums of the normal equations for pixel = a * e0 + b * e1. A pixel of index 2 has a = 2/3
        // and b = 1/3, so at full weight it adds 4/9 to aa, 2/9 to ab and 1/9 to bb.
        float aa = 0, ab = 0, bb = 0;
        Rgb ax{0, 0, 0}, bx{0, 0, 0};
        for (int i = 0; i < 16; ++i) {
            const float w = px[i][3] / 255.f;
            const float a = kAlong[(bits >> (2 * i)) & 3], b = 1.f - a;
            aa += w * a * a, ab += w * a * b, bb += w * b * b;
            ax.r += w * a * px[i][0], ax.g += w * a * px[i][1], ax.b += w * a * px[i][2];
            bx.r += w * b * px[i][0], bx.g += w * b * px[i][1], bx.b += w * b * px[i][2];
        }
        const float det = aa * bb - ab * ab;
        // When every visible pixel has the same index the two endpoints cannot be told apart:
        // sixteen opaque pixels at index 0 give aa = 16, ab = bb = 0 and det = 0. The first fit
        // then stands.
        if (std::fabs(det) > 1e-6f) {
            const Rgb e0{(ax.r * bb - bx.r * ab) / det, (ax.g * bb - bx.g * ab) / det, (ax.b * bb - bx.b * ab) / det};
            const Rgb e1{(bx.r * aa - ax.r * ab) / det, (bx.g * aa - ax.g * ab) / det, (bx.b * aa - ax.b * ab) / det};
            uint16_t r0 = to565(e0), r1 = to565(e1);
            if (r0 < r1) std::swap(r0, r1);
            uint8_t rpal[4][3];
            palette(r0, r1, rpal);
            float rerr = 0.f;
            const uint32_t rbits = pickIndices(px, rpal, &rerr);
            // Both errors are measured after rounding to 565, so a refit that is better only
            // before rounding is not taken.
            if (rerr < err) c0 = r0, c1 = r1, bits = rbits;
        }
        // DXT1 reads equal endpoints as three-colour mode, where index 3 is transparent black.
        // Index 0 means c0 in either mode.
        if (c0 == c1) bits = 0;
    }
    // The copies keep the host's byte order, so this relies on a little-endian machine to give the
    // low byte first as S3TC stores it.
    std::memcpy(out, &c0, 2);
    std::memcpy(out + 2, &c1, 2);
    std::memcpy(out + 4, &bits, 4);
}

// The order of the endpoints selects the mode. 255 then 0 gives eight steps, the first inner one
// (6 * 255 + 3) / 7 = 219; 100 then 200 gives 120, 140, 160 and 180 between them, plus exact 0 and
// 255.
void alphaPalette(uint8_t a0, uint8_t a1, uint8_t pal[8]) {
    pal[0] = a0, pal[1] = a1;
    if (a0 > a1) {
        for (int k = 1; k < 7; ++k) pal[k + 1] = uint8_t(((7 - k) * a0 + k * a1 + 3) / 7);
    } else {
        for (int k = 1; k < 5; ++k) pal[k + 1] = uint8_t(((5 - k) * a0 + k * a1 + 2) / 5);
        pal[6] = 0, pal[7] = 255;
    }
}

uint64_t alphaIndices(const uint8_t px[16][4], const uint8_t pal[8], int* error) {
    uint64_t bits = 0;
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestD = 1 << 30;
        for (int p = 0; p < 8; ++p) {
            const int d = std::abs(px[i][3] - pal[p]);
            if (d < bestD) bestD = d, best = p;
        }
        total += bestD * bestD;
        bits |= uint64_t(best) << (3 * i);
    }
    *error = total;
    return bits;
}

// Both alpha modes are tried: eight steps between the extremes, or six between the extremes of
// the values other than 0 and 255 with those two exact (soft edges against clear pixels).
void encodeAlpha(const uint8_t px[16][4], uint8_t out[8]) {
    // ilo and ihi start crossed and stay so when the block holds no alpha but 0 and 255, which
    // rules out the second mode below.
    int lo = 255, hi = 0, ilo = 255, ihi = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = px[i][3];
        lo = std::min(lo, a), hi = std::max(hi, a);
        if (a != 0 && a != 255) ilo = std::min(ilo, a), ihi = std::max(ihi, a);
    }
    uint8_t a0 = uint8_t(hi), a1 = uint8_t(lo), pal[8];
    alphaPalette(a0, a1, pal);
    int err8 = 0;
    uint64_t bits = alphaIndices(px, pal, &err8);
    if (ilo <= ihi && err8 > 0) {
        // The low value goes first, so that alphaPalette and the GL both take the six-step mode.
        // With alphas 0, 100, 140 and 255 the eight-step palette offers 109 and 146 for the middle
        // two, while this one hits all four exactly.
        const uint8_t b0 = uint8_t(ilo), b1 = uint8_t(ihi);
        uint8_t pal6[8];
        alphaPalette(b0, b1, pal6);
        int err6 = 0;
        const uint64_t bits6 = alphaIndices(px, pal6, &err6);
        if (err6 < err8) a0 = b0, a1 = b1, bits = bits6;
    }
    out[0] = a0, out[1] = a1;
    // Shifting writes the 48 index bits low byte first on any host; decode rebuilds them the same
    // way.
    for (int k = 0; k < 6; ++k) out[2 + k] = uint8_t(bits >> (8 * k));
}

void gather(const uint8_t* rgba, int w, int h, int bx, int by, uint8_t px[16][4]) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // In an image 5 wide, block 1 covers columns 4 to 7 and reads column 4 four times.
            const int sx = std::min(bx * 4 + x, w - 1), sy = std::min(by * 4 + y, h - 1);
            std::memcpy(px[y * 4 + x], rgba + (size_t(sy) * w + sx) * 4, 4);
        }
}

}  // namespace

size_t compressedSize(Format f, int w, int h) {
    // Partial blocks count as whole ones: 5 x 5 needs 2 x 2 blocks, 32 bytes as DXT1 or 64 as
    // DXT5.
    return size_t((w + 3) / 4) * size_t((h + 3) / 4) * (f == Format::DXT1 ? 8 : 16);
}

std::vector<uint8_t> encode(Format f, const uint8_t* rgba, int w, int h) {
    std::vector<uint8_t> out(compressedSize(f, w, h));
    const int bw = (w + 3) / 4, bh = (h + 3) / 4;
    uint8_t* o = out.data();
    uint8_t px[16][4];
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            gather(rgba, w, h, bx, by, px);
            if (f == Format::DXT5) {
                encodeAlpha(px, o);
                o += 8;
            } else {
                // Full alpha gives all sixteen pixels equal weight in encodeColour, as DXT1 here
                // stores no transparency.
                for (auto& p : px) p[3] = 255;
            }
            encodeColour(px, o);
            o += 8;
        }
    return out;
}

std::vector<uint8_t> decode(Format f, const uint8_t* blocks, size_t size, int w, int h) {
    std::vector<uint8_t> out(size_t(w) * h * 4, 0);
    // Too short a buffer yields the zero-filled image instead of a read past its end.
    if (size < compressedSize(f, w, h)) return out;
    const int bw = (w + 3) / 4, bh = (h + 3) / 4;
    const uint8_t* b = blocks;
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            uint8_t apal[8];
            uint64_t abits = 0;
            if (f == Format::DXT5) {
                alphaPalette(b[0], b[1], apal);
                for (int k = 0; k < 6; ++k) abits |= uint64_t(b[2 + k]) << (8 * k);
                b += 8;
            }
            uint16_t c0, c1;
            uint32_t bits;
            std::memcpy(&c0, b, 2);
            std::memcpy(&c1, b + 2, 2);
            std::memcpy(&bits, b + 4, 4);
            b += 8;
            uint8_t pal[4][4];
            uint8_t p3[4][3];
            palette(c0, c1, p3);
            for (int k = 0; k < 4; ++k) std::memcpy(pal[k], p3[k], 3), pal[k][3] = 255;
            // Only DXT1 looks at the order of the endpoints; the colour block of DXT5 always has
            // four colours. Blocks that encode wrote with c0 == c1 come here too and stay opaque,
            // since their indices are all 0.
            if (f == Format::DXT1 && c0 <= c1) {
                // Three colours and transparent black.
                uint8_t e0[3], e1[3];
                from565(c0, e0);
                from565(c1, e1);
                for (int k = 0; k < 3; ++k) pal[2][k] = uint8_t((e0[k] + e1[k]) / 2), pal[3][k] = 0;
                pal[3][3] = 0;
            }
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Edge blocks reach past the image when a side is not a multiple of 4; those
                // pixels are dropped.
                if (x >= w || y >= h) continue;
                uint8_t* d = out.data() + (size_t(y) * w + x) * 4;
                std::memcpy(d, pal[(bits >> (2 * i)) & 3], 4);
                if (f == Format::DXT5) d[3] = apal[(abits >> (3 * i)) & 7];
            }
        }
    return out;
}

bool isOpaque(const uint8_t* rgba, int w, int h) {
    const size_t n = size_t(w) * h;
    for (size_t i = 0; i < n; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

}  // namespace dxt
