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

// The sheet's size: what the frames use and their padding, rounded up to 4 pixels (a texture
// need not be a power of two).
void cropToItems(const std::vector<PackItem>& items, const std::vector<Placement>& out, int& sheetW, int& sheetH) {
    int usedW = 0, usedH = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        usedW = std::max(usedW, out[i].x + items[i].width + SheetPacker::kPadding);
        usedH = std::max(usedH, out[i].y + items[i].height + SheetPacker::kPadding);
    }
    sheetW = std::max(4, (usedW + 3) / 4 * 4);
    sheetH = std::max(4, (usedH + 3) / 4 * 4);
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(const Box& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    bool overlaps(const Box& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
};

// The free space of a sheet as the maximal empty rectangles (they overlap one another); a box is
// placed in one of them and every rectangle it cuts is split into what is left of it.
class MaxRects {
  public:
    enum class Rule { BottomLeft, BestShortSide };
    MaxRects(int w, int h) : _free{{0, 0, w, h}} {}

    // Where a w x h box goes by `rule`; false when no free rectangle takes it.
    bool place(int w, int h, Rule rule, Box& out) {
        long long best1 = -1, best2 = 0;
        for (const Box& f : _free) {
            if (f.w < w || f.h < h) continue;
            long long a, b;
            if (rule == Rule::BottomLeft) {
                a = f.y + h, b = f.x;  // lowest top edge, then leftmost
            } else {
                a = std::min(f.w - w, f.h - h), b = std::max(f.w - w, f.h - h);
            }
            if (best1 < 0 || a < best1 || (a == best1 && b < best2)) {
                best1 = a, best2 = b;
                out = {f.x, f.y, w, h};
            }
        }
        if (best1 < 0) return false;
        cut(out);
        return true;
    }

  private:
    void cut(const Box& used) {
        std::vector<Box> next;
        next.reserve(_free.size() + 8);
        for (const Box& f : _free) {
            if (!f.overlaps(used)) {
                next.push_back(f);
                continue;
            }
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop every rectangle another one holds (of two equal ones, the later).
        _free.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool held = false;
            for (size_t j = 0; j < next.size() && !held; ++j)
                held = j != i && next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i);
            if (!held) _free.push_back(next[i]);
        }
    }

    std::vector<Box> _free;
};

// Packs the padded items into a sheet `width` wide (and at most kMaxSide high) in `order` by
// `rule`; the area of the sheet cropped to them, or -1 when they do not fit.
long long packInto(const std::vector<PackItem>& items, const std::vector<size_t>& order, int width,
                   MaxRects::Rule rule, std::vector<Placement>& out, int& usedW, int& usedH) {
    const int pad = SheetPacker::kPadding;
    MaxRects free(width, SheetPacker::kMaxSide);
    for (size_t i : order) {
        Box b;
        if (!free.place(items[i].width + 2 * pad, items[i].height + 2 * pad, rule, b)) return -1;
        out[i] = {b.x + pad, b.y + pad};
    }
    cropToItems(items, out, usedW, usedH);
    return 1LL * usedW * usedH;
}

}  // namespace

std::optional<std::vector<Placement>> SheetPacker::pack(const std::vector<PackItem>& items, int& sheetW,
                                                        int& sheetH) {
    const int pad = kPadding;
    int widest = 4;
    for (const auto& it : items) {
        if (it.width < 0 || it.height < 0 || it.width + 2 * pad > kMaxSide || it.height + 2 * pad > kMaxSide)
            return std::nullopt;
        widest = std::max(widest, it.width + 2 * pad);
    }
    // A few orders (tallest, largest, widest first) and two placement rules over every sheet width
    // from the widest frame up, in steps of 4: the smallest cropped sheet wins, the first found of
    // equals, so the same frames always give the same sheet.
    std::vector<std::vector<size_t>> orders;
    const auto sorted = [&](auto key) {
        std::vector<size_t> o(items.size());
        std::iota(o.begin(), o.end(), 0);
        std::stable_sort(o.begin(), o.end(), [&](size_t a, size_t b) { return key(items[a]) > key(items[b]); });
        orders.push_back(std::move(o));
    };
    sorted([](const PackItem& i) { return 1LL * i.height * kMaxSide * 2 + i.width; });
    sorted([](const PackItem& i) { return 1LL * i.width * i.height; });
    sorted([](const PackItem& i) { return 1LL * i.width * kMaxSide * 2 + i.height; });
    std::optional<std::vector<Placement>> best;
    long long bestArea = 0;
    int bestW = 0, bestH = 0;
    std::vector<Placement> out(items.size());
    for (int width = (widest + 3) / 4 * 4; width <= kMaxSide; width += 4) {
        for (const auto& order : orders) {
            for (MaxRects::Rule rule : {MaxRects::Rule::BottomLeft, MaxRects::Rule::BestShortSide}) {
                int w = 0, h = 0;
                const long long area = packInto(items, order, width, rule, out, w, h);
                if (area < 0) continue;
                if (!best || area < bestArea) best = out, bestArea = area, bestW = w, bestH = h;
            }
        }
    }
    // A sheet the shelves already pack within 1/32 as tightly stays as it was: moving its frames
    // would only move where the device's filter weights round.
    int shelfW = 0, shelfH = 0;
    auto shelves = packShelves(items, shelfW, shelfH);
    if (shelves && (!best || bestArea * 32 > 31LL * shelfW * shelfH)) {
        sheetW = shelfW;
        sheetH = shelfH;
        return shelves;
    }
    if (!best) return std::nullopt;
    sheetW = bestW;
    sheetH = bestH;
    return best;
}

std::optional<std::vector<Placement>> SheetPacker::packShelves(const std::vector<PackItem>& items, int& sheetW,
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
            cropToItems(items, out, sheetW, sheetH);
            return out;
        }
    }
    return std::nullopt;
}

void SheetTexture::rgba(int x, int y, unsigned char out[4]) const {
    for (const BlockMove& m : moves)
        if (x >= m.toX && y >= m.toY && x < m.toX + m.from.w && y < m.toY + m.from.h)
            return shelves.rgba(m.from.x + x - m.toX, m.from.y + y - m.toY, out);
    out[0] = out[1] = out[2] = out[3] = 0;
}

std::string rectString(double x, double y, double w, double h) {
    return "{{" + num(x) + "," + num(y) + "},{" + num(w) + "," + num(h) + "}}";
}

std::string pairString(double a, double b) { return "{" + num(a) + "," + num(b) + "}"; }

std::optional<std::string> buildSheet(const std::vector<SheetFrame>& frames, const std::string& textureName,
                                      SheetTexture& texture, std::string& error) {
    std::vector<PixelRect> kept;
    std::vector<PackItem> items;
    for (const auto& f : frames) {
        kept.push_back(f.image.opaqueBounds());
        items.push_back({f.name, kept.back().w, kept.back().h});
    }
    int w = 0, h = 0, shelfW = 0, shelfH = 0;
    auto placed = SheetPacker::pack(items, w, h);
    auto shelved = SheetPacker::packShelves(items, shelfW, shelfH);
    if (!placed || !shelved) {
        error = "frames of " + textureName + " do not fit in " + std::to_string(SheetPacker::kMaxSide) +
                " x " + std::to_string(SheetPacker::kMaxSide);
        return std::nullopt;
    }
    texture.shelves = Image(shelfW, shelfH);
    texture.moves.clear();
    texture.width = w;
    texture.height = h;
    const int pad = SheetPacker::kPadding;
    PlistDict frameDict;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        const PixelRect& cr = kept[i];
        const Placement& p = (*placed)[i];
        const Placement& s = (*shelved)[i];
        texture.shelves.blit(f.image, cr, s.x, s.y);
        texture.moves.push_back({{s.x - pad, s.y - pad, cr.w + 2 * pad, cr.h + 2 * pad}, p.x - pad, p.y - pad});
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
