// artgen: draws every asset of the manifest into the output folder.
//   artgen --manifest M --out DIR --font TTF --font-licence FILE --ffmpeg PATH
//          [--preview DIR] [--no-video]
// Fails (exit 1, one line naming the problem) when the manifest and the painters disagree, a sheet
// does not fit 2048 x 2048 or a file cannot be written, so a broken asset never reaches the game.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ArtRegistry.h"
#include "BmFontWriter.h"
#include "CreditsLayout.h"
#include "FontSetup.h"
#include "Image.h"
#include "IntroVideo.h"
#include "Manifest.h"
#include "Paint.h"
#include "ParticleWriter.h"
#include "ImageWrites.h"
#include "SheetPacker.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "E/artgen: %s\n", message.c_str());
    return 1;
}

bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--no-video") {
            opt[a] = "1";
        } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
            opt[a] = argv[++i];
        } else {
            return fail("unknown argument '" + a + "'");
        }
    }
    for (const char* required : {"--manifest", "--out", "--font", "--font-licence"})
        if (opt[required].empty()) return fail(std::string("missing ") + required);
    if (!opt.count("--no-video") && opt["--ffmpeg"].empty()) return fail("missing --ffmpeg");

    std::string error;
    auto manifest = Manifest::load(opt["--manifest"], error);
    if (!manifest) return fail("manifest: " + error);
    if (!addFontFile(opt["--font"], paint::kDisplayFont, error)) return fail(error);

    const fs::path out = opt["--out"];
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path preview = opt["--preview"];
    if (!preview.empty()) fs::create_directories(preview, ec);

    ArtRegistry registry;
    registerAllArt(registry);

    // Pictures: each name drawn once at its manifest size (a name that is a frame and a file must
    // have one size).
    std::map<std::string, Image> drawn;
    std::set<std::string> wanted;
    for (const auto& e : manifest->entries()) {
        if (e.kind != "frame" && e.kind != "image") continue;
        wanted.insert(e.name);
        if (auto it = drawn.find(e.name); it != drawn.end()) {
            if (it->second.width() != e.width || it->second.height() != e.height)
                return fail("'" + e.name + "' is listed with two sizes");
            continue;
        }
        const Painter* painter = registry.find(e.name);
        if (!painter) return fail("no painter for '" + e.name + "'");
        if (e.width <= 0 || e.height <= 0) return fail("'" + e.name + "' has no size");
        Image img(e.width, e.height);
        cairo_t* cr = img.context();
        // A painter whose own layout does not fit its picture says so by throwing.
        try {
            (*painter)(cr, e.width, e.height);
        } catch (const std::exception& ex) {
            cairo_destroy(cr);
            return fail("drawing '" + e.name + "': " + ex.what());
        }
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status != CAIRO_STATUS_SUCCESS)
            return fail("drawing '" + e.name + "': " + cairo_status_to_string(status));
        if (!preview.empty()) img.writePng((preview / e.name).string());
        drawn.emplace(e.name, std::move(img));
    }
    for (const auto& [name, painter] : registry.all())
        if (!wanted.count(name)) return fail("painter '" + name + "' is not in the manifest");

    // Sheets.
    ImageWrites writes;
    auto encodingOf = [](const ManifestEntry& e) { return e.painted ? Encoding::Painted : Encoding::Exact; };
    for (const auto& sheet : manifest->ofKind("sheet")) {
        const std::string base = sheet.name.substr(0, sheet.name.size() - 6);
        std::vector<SheetFrame> frames;
        for (const auto& f : manifest->framesOf(base)) {
            Image copy(f.width, f.height);
            copy.blit(drawn.at(f.name), {0, 0, f.width, f.height}, 0, 0);
            frames.push_back({f.name, std::move(copy)});
        }
        SheetTexture texture;
        auto plist = buildSheet(frames, sheet.container, texture, error);
        if (!plist) return fail(error);
        if (!writeText(out / sheet.name, *plist)) return fail("cannot write sheet " + sheet.name);
        writes.take(std::move(texture), out / sheet.container, encodingOf(sheet));
    }
    // Stand-alone images.
    for (const auto& img : manifest->ofKind("image")) writes.borrow(drawn.at(img.name), out / img.name, encodingOf(img));
    if (!writes.finish(error)) return fail(error);
    std::printf("artgen: %d pictures stored as lossless palettes, %d lossless truecolor, %d with lossy colour\n",
                writes.count(Stored::Palette), writes.count(Stored::Truecolor), writes.count(Stored::Lossy));
    // Particle descriptions, with their textures embedded.
    const auto known = ParticleWriter::names();
    for (const auto& p : manifest->ofKind("particle")) {
        const std::string tex = ParticleWriter::textureOf(p.name);
        if (tex.empty()) return fail("no emitter for '" + p.name + "'");
        auto it = drawn.find(tex);
        if (it == drawn.end()) return fail("texture '" + tex + "' of '" + p.name + "' is not drawn");
        auto text = ParticleWriter::write(p.name, pngBytes(it->second));
        if (!text || !writeText(out / p.name, *text)) return fail("cannot write " + p.name);
    }
    if (known.size() != manifest->ofKind("particle").size())
        return fail("the manifest and the emitter catalogue list different particle files");
    // Fonts: the TrueType file with its licence beside it, and our bitmap font made from it.
    for (const auto& f : manifest->ofKind("font"))
        if (!fs::copy_file(opt["--font"], out / f.name, fs::copy_options::overwrite_existing, ec))
            return fail("cannot copy font to " + f.name);
    for (const auto& l : manifest->ofKind("licence"))
        if (!fs::copy_file(opt["--font-licence"], out / l.name, fs::copy_options::overwrite_existing, ec))
            return fail("cannot copy font licence to " + l.name);
    for (const auto& f : manifest->ofKind("fnt")) {
        BmFontStyle style;
        style.family = paint::kDisplayFont;
        auto font = BmFontWriter::render(style, "Adventure", f.container, error);
        if (!font) return fail("bitmap font: " + error);
        if (!writeText(out / f.name, font->fntText) ||
            !font->page.writeGameImage((out / f.container).string(), Encoding::Exact))
            return fail("cannot write " + f.name);
    }
    // The credits as plain text beside the stone that carries them drawn: one line each, with where
    // it sits on the stone (top and bottom pixel), for readers that cannot read the picture.
    {
        std::vector<CreditLine> lines = creditsText();
        if (!layoutCredits(lines, error)) return fail("credits: " + error);
        std::string text;
        for (const CreditLine& l : lines)
            text += std::to_string(int(l.top)) + " " + std::to_string(int(l.bottom + 0.999)) + " " + l.text +
                    "\n";
        if (!writeText(out / "credits.txt", text)) return fail("cannot write credits.txt");
    }
    // The intro video.
    if (!opt.count("--no-video")) {
        for (const auto& v : manifest->ofKind("video"))
            if (!IntroVideo::encode(opt["--ffmpeg"], (out / v.name).string(), error))
                return fail("intro video: " + error);
    }
    return 0;
}
