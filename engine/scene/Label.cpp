/*
 * Lays text out as textured quads in the label's own space and draws them tinted. The factories
 * fill the fields and call relayout(), and the setters here call it again when a value really
 * changes. `_bmfont` decides between layoutBMFont(), with a quad per visible glyph, and
 * layoutTTF(), with the whole text in one texture. draw() uses what the last layout left and
 * applies colour and opacity itself. A bitmap label whose font failed has a null `_bmfont` and no
 * font path, so it takes the layoutTTF() route and has nothing to draw.
 */
#include "engine/scene/Label.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TrueTypeFont.h"
#include "engine/scene/BMFontParser.h"

namespace rv {
namespace {
constexpr const char* TAG = "label";

// Fonts parsed once per file for the process; null entries remember files that failed.
const BMFontDesc* loadBMFont(const std::string& fntFile, std::string* fullPathOut) {
    // Entries are never erased, so labels can keep the raw pointer. The resolved path is the key,
    // which lets different names for one file share an entry.
    static auto* fonts = new std::map<std::string, std::unique_ptr<BMFontDesc>>();
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(fntFile);
    *fullPathOut = path;
    if (path.empty()) return nullptr;
    auto it = fonts->find(path);
    if (it != fonts->end()) return it->second.get();
    auto desc = std::make_unique<BMFontDesc>(BMFontParser::parse(fu->getStringFromFile(path), fntFile));
    if (!desc->isUsable()) desc.reset();
    return ((*fonts)[path] = std::move(desc)).get();
}

// Decodes UTF-8 leniently: a malformed byte becomes U+FFFD and decoding goes on.
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; a stray continuation byte gets 0. For the
        // bytes C3 A9, C3 >> 5 is 6, so the length is 2, and 3 << 6 | 0x29 gives U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = ok && (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only its first byte is skipped, so C3 41 yields U+FFFD and then 'A'
        // instead of losing the letter.
        i += ok ? size_t(len) : 1;
    }
    return out;
}
}  // namespace

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    l->init();
    l->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    l->_fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    l->_fontSize = fontSize;
    l->_dimensions = dimensions;
    l->_hAlign = hAlign;
    l->_vAlign = vAlign;
    l->_text = text;
    // The fields above are set directly, not through the setters, so the text is rendered once.
    l->relayout();
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(text, font, fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               int maxLineWidth) {
    auto* l = new Label();
    l->init();
    l->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    std::string path;
    l->_bmfont = loadBMFont(fntFile, &path);
    if (l->_bmfont) {
        // Pages are named relative to the .fnt file.
        std::string dir = path.substr(0, path.rfind('/') + 1);
        // _pageIds and _pages stay parallel: layout searches the first for a glyph's page id and
        // uses the index in the second. An image missing beside the font is tried by its bare
        // name, then replaced by the placeholder.
        for (const auto& [id, file] : l->_bmfont->pages) {
            Texture2D* t = TextureCache::current()->addImage(dir + file);
            if (!t) t = TextureCache::current()->addImage(file);
            l->_pageIds.push_back(id);
            l->_pages.emplace_back(t ? t : Texture2D::getPlaceholder());
        }
    } else if (!path.empty()) {
        logE(TAG, "bitmap font " + fntFile + " is unusable; the label stays empty");
    }
    l->_hAlign = hAlign;
    l->_dimensions = Size(float(std::max(0, maxLineWidth)), 0.f);
    l->_text = text;
    l->relayout();
    l->autorelease();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Clamping comes before the comparison, so -5 counts as a 0 already stored; 0 means the text's
    // own size.
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == _dimensions) return;
    _dimensions = d;
    relayout();
}

void Label::relayout() {
    ++_layoutCount;
    if (_bmfont) {
        layoutBMFont();
    } else {
        layoutTTF();
    }
}

void Label::layoutTTF() {
    // Rounds to whole points, so 17.6 opens size 18. Without a font, w, h and px stay empty and
    // the texture becomes 0 x 0.
    TrueTypeFont* font = _fontPath.empty() ? nullptr : TrueTypeFont::get(_fontPath, int(_fontSize + 0.5f));
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (font) {
        auto align = _hAlign == TextHAlignment::CENTER ? TrueTypeFont::Align::CENTER
                     : _hAlign == TextHAlignment::RIGHT ? TrueTypeFont::Align::RIGHT : TrueTypeFont::Align::LEFT;
        px = font->render(_text, align, int(_dimensions.width), &w, &h);
    }
    if (!_ttfTexture) {
        _ttfTexture = RefPtr<Texture2D>(Texture2D::createWithPixels(w, h, std::move(px)));
    } else {
        _ttfTexture->setPixels(w, h, std::move(px));
    }
    Size box(_dimensions.width > 0 ? _dimensions.width : float(w), _dimensions.height > 0 ? _dimensions.height : float(h));
    _ttfQuadSize = Size(float(w), float(h));
    // The quad is placed in the box with y up: text of 120 x 20 centred in a box of 200 x 50
    // starts at (40, 15), and top alignment puts its lower edge at 30.
    float x = _hAlign == TextHAlignment::CENTER ? (box.width - w) * 0.5f
              : _hAlign == TextHAlignment::RIGHT ? box.width - w : 0.f;
    float y = _vAlign == TextVAlignment::TOP ? box.height - h
              : _vAlign == TextVAlignment::CENTER ? (box.height - h) * 0.5f : 0.f;
    _ttfQuadOrigin = Vec2(x, y);
    setContentSize(box);
}

void Label::layoutBMFont() {
    _glyphs.clear();
    const BMFontDesc& f = *_bmfont;
    std::vector<uint32_t> text = codePoints(_text);

    // First pass: lines of glyph placements in y-down text space.
    struct Placed {
        BMFontGlyph g;
        int x, y;
    };
    // Starting with one line gives an empty text the height of a line, not zero.
    std::vector<std::vector<Placed>> lines(1);
    std::vector<int> lineWidths(1, 0);
    int penX = 0;
    uint32_t prev = 0;
    const int maxWidth = int(_dimensions.width);
    for (uint32_t cp : text) {
        if (cp == '\n') {
            lines.emplace_back();
            lineWidths.push_back(0);
            penX = 0;
            prev = 0;
            continue;
        }
        auto it = f.glyphs.find(cp);
        if (it == f.glyphs.end()) {
            // With prev cleared, the next glyph is not kerned against the one before the gap.
            prev = 0;
            continue;  // a character the font lacks takes no room
        }
        const BMFontGlyph& g = it->second;
        if (prev) penX += f.kerning(prev, cp);
        // Breaks before the glyph that would cross the edge, even inside a word: limit 100, pen
        // 90, xoffset 1 and width 12 reach 103. The test penX > 0 lets a glyph wider than the
        // limit stay at the start of a line instead of leaving an empty one, and a space may hang
        // over the edge.
        if (maxWidth > 0 && penX > 0 && penX + g.xoffset + g.width > maxWidth && cp != ' ') {
            lines.emplace_back();
            lineWidths.push_back(0);
            penX = 0;
        }
        int lineTop = int(lines.size() - 1) * f.lineHeight;
        lines.back().push_back({g, penX + g.xoffset, lineTop + g.yoffset});
        penX += g.xadvance;
        // A glyph's image can reach past its advance: pen 90, xadvance 10, xoffset 1 and width 12
        // give a line width of 103, not 100.
        lineWidths.back() = std::max(lineWidths.back(), std::max(penX, penX - g.xadvance + g.xoffset + g.width));
        prev = cp;
    }
    int textW = 0;
    for (int w : lineWidths) textW = std::max(textW, w);
    float boxW = maxWidth > 0 ? float(maxWidth) : float(textW);
    float boxH = float(int(lines.size()) * f.lineHeight);

    for (size_t li = 0; li < lines.size(); ++li) {
        float shift = _hAlign == TextHAlignment::CENTER ? (boxW - lineWidths[li]) * 0.5f
                      : _hAlign == TextHAlignment::RIGHT ? boxW - lineWidths[li] : 0.f;
        for (const Placed& p : lines[li]) {
            // An empty glyph, as a space often is, has already moved the pen and needs no quad.
            if (p.g.width == 0 || p.g.height == 0) continue;
            auto page = std::find(_pageIds.begin(), _pageIds.end(), p.g.page);
            if (page == _pageIds.end()) continue;
            Texture2D* tex = _pages[size_t(page - _pageIds.begin())].get();
            // Texture coordinates are scaled by the page's real size; the floor of 1 avoids
            // dividing by zero.
            float tw = std::max(1.f, float(tex->getPixelsWide())), th = std::max(1.f, float(tex->getPixelsHigh()));
            float x0 = float(p.x) + shift, x1 = x0 + float(p.g.width);
            // Text space counts down from the top of the box: box height 64, p.y 36 and a glyph 20
            // high give y1 = 28 and y0 = 8.
            float y1 = boxH - float(p.y), y0 = y1 - float(p.g.height);  // to y up
            float u0 = p.g.x / tw, u1 = (p.g.x + p.g.width) / tw, v0 = p.g.y / th, v1 = (p.g.y + p.g.height) / th;
            if (tex->isPlaceholder()) u0 = v0 = 0.f, u1 = v1 = 1.f;
            Glyph gl;
            gl.texture = tex;
            // Corners go bottom left, bottom right, top left, top right; the lower ones take v1
            // because v grows downward. WHITE is a filler that draw() replaces.
            gl.quad[0] = {Vec2(x0, y0), Color4B::WHITE, Vec2(u0, v1)};
            gl.quad[1] = {Vec2(x1, y0), Color4B::WHITE, Vec2(u1, v1)};
            gl.quad[2] = {Vec2(x0, y1), Color4B::WHITE, Vec2(u0, v0)};
            gl.quad[3] = {Vec2(x1, y1), Color4B::WHITE, Vec2(u1, v0)};
            _glyphs.push_back(gl);
        }
    }
    setContentSize(Size(boxW, boxH));
}

void Label::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    // Channels multiply as fractions of 255 and round down: opacity 128 with text alpha 128 gives
    // 64.
    Color4B c(uint8_t(state.color.r * _textColor.r / 255), uint8_t(state.color.g * _textColor.g / 255),
              uint8_t(state.color.b * _textColor.b / 255), uint8_t(state.opacity * _textColor.a / 255));
    if (c.a == 0) return;
    Vertex v[4];
    if (_bmfont) {
        for (const Glyph& g : _glyphs) {
            for (int i = 0; i < 4; ++i) v[i] = {world.apply(g.quad[i].position), c, g.quad[i].texCoord};
            renderer.drawQuad(g.texture, BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
        }
        return;
    }
    if (!_ttfTexture || _ttfQuadSize.width <= 0) return;
    float x0 = _ttfQuadOrigin.x, y0 = _ttfQuadOrigin.y;
    float x1 = x0 + _ttfQuadSize.width, y1 = y0 + _ttfQuadSize.height;
    v[0] = {world.apply({x0, y0}), c, {0.f, 1.f}};
    v[1] = {world.apply({x1, y0}), c, {1.f, 1.f}};
    v[2] = {world.apply({x0, y1}), c, {0.f, 0.f}};
    v[3] = {world.apply({x1, y1}), c, {1.f, 0.f}};
    renderer.drawQuad(_ttfTexture.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, v);
}

}  // namespace rv
