// The credits once ran off their stone: sections spaced for a taller stone than the one drawn,
// the closing line drawn over the last section and the last sections never shown. Measured with
// pango in the display font, as the painter draws them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CreditsLayout.h"
#include "FontSetup.h"

namespace {

// Layout measures text in the display font, so the font is added before each test. A fatal failure
// in SetUp makes gtest skip the test body, so no widths are taken from a fallback font.
class CreditsLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(artgen::addFontFile(RV_DISPLAY_FONT_FILE, "Leckerli One", error)) << error;
    }
};

TEST_F(CreditsLayout, EveryLineFitsTheStoneOnceInOrderWithoutOverlap) {
    std::vector<artgen::CreditLine> lines = artgen::creditsText();
    std::string error;
    // Fills in top, bottom and width on the same lines it is given; the checks below read those.
    ASSERT_TRUE(artgen::layoutCredits(lines, error)) << error;
    std::set<std::string> seen;
    for (size_t i = 0; i < lines.size(); ++i) {
        const artgen::CreditLine& l = lines[i];
        SCOPED_TRACE(l.text);
        // The second member is false when the text is already in the set, so even two headings may
        // not share their wording.
        EXPECT_TRUE(seen.insert(l.text).second) << "shown twice";
        EXPECT_LT(l.top, l.bottom);
        EXPECT_GE(l.top, artgen::kCreditsInnerTop);
        EXPECT_LE(l.bottom, artgen::kCreditsInnerBottom);
        EXPECT_LE(l.width, artgen::kCreditsInnerRight - artgen::kCreditsInnerLeft);
        // Tops grow downwards: a line ending at 100 needs the next to start at 108 or lower. This
        // also proves the order.
        if (i > 0) {
            EXPECT_GE(l.top, lines[i - 1].bottom + 8) << "touches the line above";
        }
    }
    EXPECT_EQ(lines.front().kind, artgen::CreditKind::Title);
    EXPECT_EQ(lines.back().text, "Thanks for playing!");
}

TEST_F(CreditsLayout, CreditsTheMakersTheFontAndTheSoundRuntime) {
    std::set<std::string> texts;
    for (const artgen::CreditLine& l : artgen::creditsText()) texts.insert(l.text);
    for (const char* wanted : {"the Ruvanta team", "Leckerli One by Gesine Todt", "SIL Open Font License 1.1"})
        EXPECT_TRUE(texts.count(wanted)) << wanted;
    // The names above must match whole lines; this one is looked for anywhere inside a line.
    for (const std::string& t : texts) EXPECT_EQ(t.find("FMOD"), std::string::npos) << t;
}

TEST_F(CreditsLayout, RefusesTextThatCannotFit) {
    const artgen::CreditLine body{"the Ruvanta team", artgen::CreditKind::Body};
    std::vector<artgen::CreditLine> tooMany(60, body);
    std::string error;
    EXPECT_FALSE(artgen::layoutCredits(tooMany, error));
    EXPECT_NE(error.find("px"), std::string::npos) << error;

    std::vector<artgen::CreditLine> tooWide{{std::string(80, 'W'), artgen::CreditKind::Body}};
    // Drops the first case's message, so the search below sees only what this call wrote.
    error.clear();
    EXPECT_FALSE(artgen::layoutCredits(tooWide, error));
    EXPECT_NE(error.find("too wide"), std::string::npos) << error;

    // An empty list is an error too, so a caller may use front() and back() after success.
    std::vector<artgen::CreditLine> none;
    EXPECT_FALSE(artgen::layoutCredits(none, error));
}

}  // namespace
