#include "SheetPacker.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace artgen {

namespace {

// Geometry numbers are whole or half pixels: plain decimals, never an exponent, since loaders
// pick the numbers out of the string with a simple scan.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

bool shelfPack(const std::vector<PackItem>& items, const std::vector<size_t>& order, int w, int h,
               std::vector<Placement>& out) {
    int x = 0, y = 0, shelfH = 0;
    for (size_t i : order) {
        const int iw = items[i].width + 2 * SheetPacker::kPadding;
        const int ih = items[i].height + 2 * SheetPacker::kPadding;
        if (iw > w) return false;
        if (x + iw > w) {
            y += shelfH;
            x = 0;
            shelfH = 0;
        }
        if (y + ih > h) return false;
        out[i] = {x + SheetPacker::kPadding, y + SheetPacker::kPadding};
        x += iw;
        shelfH = std::max(shelfH, ih);
    }
    return true;
}

}  // namespace

std::optional<std::vector<Placement>> SheetPacker::pack(const std::vector<PackItem>& items, int& sheetW,
                                                        int& sheetH) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a].height != items[b].height) return items[a].height > items[b].height;
        return items[a].width > items[b].width;
    });
    std::vector<Placement> out(items.size());
    // Try the candidate sizes by area, then squareness, so small sheets stay small.
    std::vector<std::pair<int, int>> sizes;
    for (int w = 16; w <= kMaxSide; w *= 2)
        for (int h = 16; h <= kMaxSide; h *= 2) sizes.push_back({w, h});
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        const long long areaA = 1LL * a.first * a.second, areaB = 1LL * b.first * b.second;
        if (areaA != areaB) return areaA < areaB;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
    });
    for (auto [w, h] : sizes) {
        if (shelfPack(items, order, w, h, out)) {
            // Keep only what the frames use (rounded up to 4 pixels): a texture need not be a power of
            // two, and the light rays alone would otherwise hold three mostly empty 2048 squares.
            int usedW = 0, usedH = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                usedW = std::max(usedW, out[i].x + items[i].width + kPadding);
                usedH = std::max(usedH, out[i].y + items[i].height + kPadding);
            }
            sheetW = std::max(4, (usedW + 3) / 4 * 4);
            sheetH = std::max(4, (usedH + 3) / 4 * 4);
            return out;
        }
    }
    return std::nullopt;
}

std::string rectString(double x, double y, double w, double h) {
    return "{{" + num(x) + "," + num(y) + "},{" + num(w) + "," + num(h) + "}}";
}

std::string pairString(double a, double b) { return "{" + num(a) + "," + num(b) + "}"; }

std::optional<std::string> buildSheet(const std::vector<SheetFrame>& frames, const std::string& textureName,
                                      Image& texture, std::string& error) {
    std::vector<PixelRect> kept;
    std::vector<PackItem> items;
    for (const auto& f : frames) {
        kept.push_back(f.image.opaqueBounds());
        items.push_back({f.name, kept.back().w, kept.back().h});
    }
    int w = 0, h = 0;
    auto placed = SheetPacker::pack(items, w, h);
    if (!placed) {
        error = "frames of " + textureName + " do not fit in " + std::to_string(SheetPacker::kMaxSide) +
                " x " + std::to_string(SheetPacker::kMaxSide);
        return std::nullopt;
    }
    texture = Image(w, h);
    PlistDict frameDict;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        const PixelRect& cr = kept[i];
        const Placement& p = (*placed)[i];
        texture.blit(f.image, cr, p.x, p.y);
        const double offX = cr.x + cr.w / 2.0 - f.image.width() / 2.0;
        const double offY = f.image.height() / 2.0 - (cr.y + cr.h / 2.0);
        PlistDict fd;
        fd["frame"] = rectString(p.x, p.y, cr.w, cr.h);
        fd["offset"] = pairString(offX, offY);
        fd["rotated"] = false;
        fd["sourceColorRect"] = rectString(cr.x, cr.y, cr.w, cr.h);
        fd["sourceSize"] = pairString(f.image.width(), f.image.height());
        frameDict[f.name] = PlistValue(std::move(fd));
    }
    PlistDict meta;
    meta["format"] = 2;
    meta["textureFileName"] = textureName;
    meta["realTextureFileName"] = textureName;
    meta["size"] = pairString(w, h);
    meta["pixelFormat"] = "RGBA8888";
    meta["premultiplyAlpha"] = false;
    PlistDict root;
    root["frames"] = PlistValue(std::move(frameDict));
    root["metadata"] = PlistValue(std::move(meta));
    return writePlist(PlistValue(std::move(root)));
}

}  // namespace artgen
