#pragma once
// Where things sit on the gold note ("Notepad_coin.png", 420 x 240 frame pixels, y down). The
// game shows the note at scale 0.5 with its top-left corner at design point (16, 1020) and centres
// the gold number, a label in the display font at 42 points, at design (141, 950): frame pixel
// (250, 140). The coin icon sits left of it and must stay clear of a four-digit count.
namespace artgen {

inline constexpr double kNoteScale = 0.5;     // frame pixels to design points
inline constexpr double kNoteLeft = 16;       // design x of the note's left edge
inline constexpr double kNoteLabelX = 141;    // design x of the number's centre
inline constexpr double kNoteLabelSize = 42;  // design points
inline constexpr double kNoteCoinX = 66;      // frame pixels, the icon's centre
inline constexpr double kNoteCoinY = 140;
inline constexpr double kNoteCoinRadius = 36;
// How far the paper stops short of the frame on the note's inner side (frame pixels).
inline constexpr double kNoteInnerInset = 40;

}  // namespace artgen
