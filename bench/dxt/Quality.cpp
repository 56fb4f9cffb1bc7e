/*
 * Encodes each menu image to DXT blocks with several encoders, decodes every result back to RGBA
 * with one shared decoder, and prints its PSNR against the source beside its encode time. An image
 * goes through the loop once: load, choose a format, gather one Encoded per encoder, print the
 * row, then write the crops that name it. The Session is there for the Mesa upload, which needs a
 * live renderer and GL. Times and byte counts add up over the loop and feed the closing lines.
 */
#include "Quality.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>

#include <zlib.h>

#include "DeviceTexture.h"
#include "Dxt.h"
#include "Image.h"
#include "MenuScene.h"
#include "Session.h"

#ifdef RV_HAVE_SQUISH
#include <squish.h>
#endif

namespace texbench {
namespace {

struct Encoded {
    std::string name;
    Image decoded;
    double seconds = 0;
};

Image decoded(dxt::Format f, const std::vector<uint8_t>& blocks, int w, int h) {
    Image out;
    out.w = w, out.h = h;
    out.rgba = dxt::decode(f, blocks.data(), blocks.size(), w, h);
    return out;
}

// Wall time from a clock that never steps back. For an encoder that runs on several threads this
// is the elapsed time, not the CPU time summed over them.
double timed(const std::function<void()>& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Crop {
    const char* image;
    const char* label;
    int x, y, w, h;
};

// Soft gradients (rays), fine leaf edges against clear pixels (vines, the title's vine), a noisy
// stone texture (the title's plate).
const Crop kCrops[] = {
    {"menuRays_0.png", "rays", 40, 40, 200, 200},
    {"mainMenuPlantRight_Vine.png", "vines", 250, 20, 200, 200},
    {"title_MG_00.png", "title_vine", 30, 50, 200, 200},
    {"title_MG_00.png", "title_stone", 300, 90, 200, 130},
};

}  // namespace

int runQuality(const std::string& art, const std::string& out) {
    Session s;
    if (!s.open(64, 64)) return 1;
    std::printf("%-28s %9s %4s  %-22s %-22s %-22s %-22s\n", "image", "size", "fmt", "ours dB rgb/a (ms)",
                "squish-range", "squish-cluster", "mesa (upload ms)");
    double megapixels = 0;
    size_t blockBytes = 0, deflatedBytes = 0;
    std::map<std::string, double> totalSeconds;
    for (const std::string& name : menuImages()) {
        const Image image = loadImage(art + "/" + name);
        // An image that did not load adds neither pixels nor times, so the MP/s figures below stay
        // consistent.
        if (image.w == 0) continue;
        megapixels += image.w * double(image.h) / 1e6;
        const bool opaque = dxt::isOpaque(image.rgba.data(), image.w, image.h);
        // DXT1 takes 8 bytes for each 4 x 4 block and DXT5 takes 16, so a 1024 x 1024 image is 0.5
        // MiB when opaque and 1 MiB otherwise.
        const dxt::Format f = opaque ? dxt::Format::DXT1 : dxt::Format::DXT5;
        std::vector<Encoded> results;
        {
            std::vector<uint8_t> blocks;
            const double t = timed([&] { blocks = dxt::encode(f, image.rgba.data(), image.w, image.h); });
            results.push_back({"ours", decoded(f, blocks, image.w, image.h), t});
            // What a file of these blocks would weigh on disk, deflated as a PNG is.
            uLongf packed = compressBound(uLong(blocks.size()));
            std::vector<uint8_t> zipped(packed);
            // packed goes in as the buffer's capacity and comes back as the compressed length.
            // Both sums grow only on success, so they cover the same images.
            if (compress2(zipped.data(), &packed, blocks.data(), uLong(blocks.size()), 9) == Z_OK) {
                blockBytes += blocks.size();
                deflatedBytes += packed;
            }
        }
#ifdef RV_HAVE_SQUISH
        for (int fit : {squish::kColourRangeFit, squish::kColourClusterFit}) {
            // CompressImage writes through a bare pointer, so the buffer must have its full size
            // beforehand.
            std::vector<uint8_t> blocks(dxt::compressedSize(f, image.w, image.h));
            const int flags = (opaque ? squish::kDxt1 : squish::kDxt5) | fit | squish::kWeightColourByAlpha;
            const double t = timed([&] { squish::CompressImage(image.rgba.data(), image.w, image.h, blocks.data(), flags); });
            results.push_back({fit == squish::kColourRangeFit ? "squish-range" : "squish-cluster",
                               decoded(f, blocks, image.w, image.h), t});
        }
#endif
        {
            const Uploaded u = upload(s.renderer, s.gl, image, Path::MESA);
            if (u.texture) {
                // The blocks are read back from the texture, so they must be fetched before it is
                // destroyed.
                results.push_back({"mesa", decoded(f, readBlocks(s.gl, u.texture), image.w, image.h), u.uploadSeconds});
                SDL_DestroyTexture(u.texture);
            }
        }
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", image.w, image.h);
        std::printf("%-28s %9s %4s ", name.c_str(), size, opaque ? "DXT1" : "DXT5");
        for (const Encoded& e : results) {
            const Psnr p = psnr(image, e.decoded);
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.1f/%.1f (%.0f)", p.rgb, p.alpha, e.seconds * 1e3);
            std::printf(" %-22s", cell);
            // The map sorts by name, so the summary lists the encoders alphabetically and not in
            // column order.
            totalSeconds[e.name] += e.seconds;
        }
        std::printf("\n");
        for (const Crop& c : kCrops) {
            if (name != c.image) continue;
            const Image original = cropOver(image, c.x, c.y, c.w, c.h, 40);
            std::vector<Image> parts{original};
            for (const Encoded& e : results)
                if (e.name != "squish-range") parts.push_back(cropOver(e.decoded, c.x, c.y, c.w, c.h, 40));
            // parts[0] is the original and parts[1] is ours, because our result is pushed first.
            // Another encoder placed ahead of it would be differenced instead.
            parts.push_back(difference(original, parts[1], 8));
            savePng(sideBySide(parts, 2), out + "/crop_" + c.label + ".png");
        }
    }
    std::printf("all %.1f megapixels (ours and Mesa on one thread, libsquish on OMP_NUM_THREADS):", megapixels);
    // For example, 12 megapixels in 0.5 s prints as 500 ms (24 MP/s).
    for (auto& [name, t] : totalSeconds) std::printf("  %s %.0f ms (%.0f MP/s)", name.c_str(), t * 1e3, megapixels / t);
    std::printf("\nour blocks: %.1f MiB, deflated (zlib 9) %.1f MiB\n", blockBytes / 1048576.0, deflatedBytes / 1048576.0);
    std::printf("crops in %s: original | ours | squish-cluster | mesa | ours minus original x 8, over grey 40, zoom 2\n", out.c_str());
    return 0;
}

}  // namespace texbench
