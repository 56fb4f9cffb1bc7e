// Both kinds of label: the real BMFont sample lays out with its kerning, a TrueType label renders
// once per change of text.
#include <fstream>
#include <sstream>

#include "RenderFixture.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/BMFontParser.h"
#include "engine/scene/Label.h"

namespace rv::test {
namespace {

const std::string kLatoDir = std::string(RUVANTA_SAMPLES_DIR) + "/bmfont-lato/";
// Built from kLatoDir, so it has to stay below it: globals of one file are initialised in the
// order they are written.
const std::string kLato = kLatoDir + "Lato-Regular-32.fnt";

// Reads bytes unchanged, line ends included. A file that cannot be opened gives an empty string,
// which then shows up as a failed check on the parsed font.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(BMFontParser, ReadsTheLatoSample) {
    BMFontDesc f = BMFontParser::parse(slurp(kLato), "lato");
    ASSERT_TRUE(f.isUsable());
    EXPECT_EQ(f.lineHeight, 38);
    EXPECT_EQ(f.base, 32);
    EXPECT_EQ(f.pages.at(0), "lato.png");
    EXPECT_EQ(f.glyphs.size(), 96u);
    EXPECT_EQ(f.kernings.size(), 590u);
    EXPECT_EQ(f.glyphs.at('!').xoffset, 3);
}

// The promised count of 99 against one usable glyph must do no harm, the line with "id=oops" is
// skipped, and the kerning after it is still read. The page name keeps its inner space because it
// is quoted.
TEST(BMFontParser, ToleratesCrlfQuotesAndWrongCounts) {
    const char* text =
        "info face=\"My Font\" size=10\r\n"
        "common lineHeight=12 base=9 scaleW=64 scaleH=64 pages=1\r\n"
        "page id=0 file=\"pa ge.png\"\r\n"
        "chars count=99\r\n"
        "char id=65 x=1 y=2 width=5 height=6 xoffset=0 yoffset=3 xadvance=6 page=0 chnl=15\r\n"
        "char id=oops\r\n"
        "kerning first=65 second=65 amount=-1\r\n";
    BMFontDesc f = BMFontParser::parse(text, "inline");
    EXPECT_EQ(f.pages.at(0), "pa ge.png");
    EXPECT_EQ(f.glyphs.size(), 1u);
    EXPECT_EQ(f.kerning('A', 'A'), -1);
}

using LabelTest = RenderFixture;

TEST_F(LabelTest, BitmapLabelAppliesKerningAndLineHeight) {
    BMFontDesc f = BMFontParser::parse(slurp(kLato), "lato");
    int kAV = f.kerning('A', 'V');
    // With a kerning of zero the width below would be right even if kerning were ignored.
    ASSERT_NE(kAV, 0) << "the sample kerns A and V";
    Label* av = Label::createWithBMFont(kLato, "AV");
    Label* a = Label::createWithBMFont(kLato, "A");
    ASSERT_TRUE(av->isBMFont());
    const BMFontGlyph& v = f.glyphs.at('V');
    // The last glyph counts with its advance or its right edge, whichever is further, so a V drawn
    // wider than its advance is not cut off.
    float expected = float(f.glyphs.at('A').xadvance + kAV + std::max(v.xadvance, v.xoffset + v.width));
    EXPECT_FLOAT_EQ(av->getContentSize().width, expected);
    EXPECT_GT(a->getContentSize().width, 0.f);
    Label* two = Label::createWithBMFont(kLato, "A\nA");
    // Two lines of the sample's 38 make 76.
    EXPECT_FLOAT_EQ(two->getContentSize().height, 2.f * f.lineHeight);

    // Drawn: every glyph of the one page goes out in one call.
    two->setPosition(32, 32);
    drawRoot(two);
    EXPECT_EQ(renderer->getQuadCount(), 2);
    EXPECT_EQ(renderer->getDrawCallCount(), 1);
}

TEST_F(LabelTest, TrueTypeLabelRendersOnlyWhenTheTextChanges) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!FileUtils::getInstance()->isFileExist(font)) GTEST_SKIP() << "DejaVu Sans is not installed";
    Label* l = Label::createWithTTF("Hi", font, 20);
    Size one = l->getContentSize();
    EXPECT_GT(one.width, 0.f);
    int layouts = l->getLayoutCount();
    l->setString("Hi");
    // Setting the same text again must not cost another layout.
    EXPECT_EQ(l->getLayoutCount(), layouts);
    l->setString("Hi\nHi");
    EXPECT_EQ(l->getLayoutCount(), layouts + 1);
    // The factor 1.5 proves a second line without depending on the font's exact line spacing.
    EXPECT_GT(l->getContentSize().height, one.height * 1.5f);

    l->setString("II");
    l->setTextColor(Color4B(255, 0, 0, 255));
    l->setPosition(32, 32);
    drawRoot(l);
    int red = 0, other = 0;
    for (size_t i = 0; i < frame.size(); i += 4) {
        // Strong red counts as text, and clear green or blue as a wrong colour. Dim red pixels
        // from smoothed edges fall into neither group.
        if (frame[i] > 128 && frame[i + 1] < 60) ++red;
        else if (frame[i + 1] > 60 || frame[i + 2] > 60) ++other;
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabel) {
    Label* l = Label::createWithTTF("text", "no_such_font.ttf", 20);
    // A missing font still yields a label object, so callers get one without text to show and not
    // a null pointer.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    Label* b = Label::createWithBMFont("no_such_font.fnt", "text");
    ASSERT_NE(b, nullptr);
    drawRoot(b);
    EXPECT_EQ(renderer->getQuadCount(), 0);
}

}  // namespace
}  // namespace rv::test
