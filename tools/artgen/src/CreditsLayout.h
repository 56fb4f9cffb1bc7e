#pragma once
// The credits carved on the tall stone ("creditsStone.PNG", 900 x 1600 pixels, y down): the lines
// in reading order and where each one sits, laid out from the measured size of its text so that
// nothing overlaps and the whole text fits between the stone's gold frame lines.
#include <string>
#include <vector>

namespace artgen {

enum class CreditKind { Title, Heading, Body, Closing };

struct CreditLine {
    std::string text;
    CreditKind kind;
    double size = 0;  // font pixels
    double top = 0;   // ink box, stone pixels
    double bottom = 0;
    double width = 0;  // ink width
};

// The gold frame is stroked 170 pixels in from each side and 30 from top and bottom; text keeps
// a margin inside it so that the outline and shadow stay on the stone.
inline constexpr double kCreditsInnerLeft = 200;
inline constexpr double kCreditsInnerRight = 700;
inline constexpr double kCreditsInnerTop = 70;
inline constexpr double kCreditsInnerBottom = 1530;

// The credits' text, one entry a line, in reading order.
std::vector<CreditLine> creditsText();

// Measures every line in the display font (which must be loaded) and places them top to bottom:
// fixed gaps inside a section, and whatever height is left spread evenly between sections.
// Returns false (with a reason) when the text does not fit.
bool layoutCredits(std::vector<CreditLine>& lines, std::string& error);

}  // namespace artgen
