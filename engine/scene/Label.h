#pragma once
// Text in a TrueType font (rendered by SDL2_ttf into one texture, redone only when the text or
// layout changes) or in a BMFont bitmap font (one quad per glyph from the font's page images, so a
// bitmap label is one draw call per page). "\n" breaks lines. The anchor defaults to the centre;
// the content size is the laid-out text. The text colour multiplies with the node's colour.
//
// A missing font logs once and the label shows nothing (content size 0), never crashes.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"

namespace rv {

class Texture2D;
struct BMFontDesc;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `dimensions` width > 0 wraps lines at that width and sets the box the text is aligned in.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // The same, for the game's "system font" calls that name a TrueType file.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0);
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    bool isBMFont() const { return _bmfont != nullptr; }
    // Number of times the text has been laid out (tests check that unchanged text is not redone).
    int getLayoutCount() const { return _layoutCount; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

protected:
    Label();

private:
    struct Glyph {
        Vertex quad[4];
        Texture2D* texture;
    };
    void relayout();
    void layoutTTF();
    void layoutBMFont();

    std::string _text;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Size _dimensions;
    int _layoutCount = 0;

    // TrueType.
    std::string _fontPath;
    float _fontSize = 0.f;
    RefPtr<Texture2D> _ttfTexture;
    Size _ttfQuadSize;
    Vec2 _ttfQuadOrigin;

    // Bitmap font.
    const BMFontDesc* _bmfont = nullptr;
    std::vector<RefPtr<Texture2D>> _pages;  // by page id order of the font's map
    std::vector<int> _pageIds;
    std::vector<Glyph> _glyphs;
};

}  // namespace rv
