// Pat the explorer: idle, panic, run and pick-up frames, the faces of the tutorials, the popup
// picture, and the tutorial's pointing hand. One figure drawn from a pose, so every animation is
// the same character.
#include <cmath>
#include <cstdio>
#include <string>

#include "ArtRegistry.h"
#include "Paint.h"

namespace artgen {

using namespace paint;

namespace {

// Skin and hat colours are shared by pat() and bigFace(), so the close-up matches the figure.
constexpr RGB kSkin = hex(0xE8B48A);
constexpr RGB kSkinShade = hex(0xB9825C);
constexpr RGB kShirt = hex(0xC9A86A);
constexpr RGB kTrousers = hex(0x6E5A3A);
constexpr RGB kBoot = hex(0x3B2414);
constexpr RGB kHat = hex(0x8A5A2E);
constexpr RGB kHatBand = hex(0x3A2212);
constexpr RGB kPack = hex(0x7A4A24);
constexpr RGB kScarf = hex(0xC0392B);

// The defaults are a standing figure seen from the back; each pose function sets only what
// differs. Fields ending in L apply to the side drawn at negative x, those ending in R to positive
// x.
struct Pose {
    double bob = 0;                    // body up (+) / down, pixels
    double lean = 0;                   // body tilt, radians
    double armL = 0.15, armR = -0.15;  // arm angles from hanging down, radians (+ = outward)
    double legL = 0, legR = 0;         // foot lift (pixels) for the stride
    double strideL = 0, strideR = 0;   // foot forward/back, pixels (drawn as vertical offset)
    double head = 0;                   // head turn, -1 .. 1 (shifts the face/hat)
    double facing = 1;                 // cos of the spin: 1 = back to us, -1 = facing us
    bool scared = false, happy = false;
    double crouch = 0;    // knees bent, pixels
    bool holdUp = false;  // hands together above the head
};

// Strokes one line twice: first 3 wider in a dark shade, leaving a 1.5 pixel outline on each side,
// then in the colour itself. The preserved path serves both strokes. Callers start a new path
// first, or leftovers would be stroked too. Round caps let two limbs meet at a joint without a
// gap.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w, RGB c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    set(cr, shade(c, 0.45));
    cairo_set_line_width(cr, w + 3);
    cairo_stroke_preserve(cr);
    set(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// Draws eyes, brows and mouth around (x, y), sized for a head of about 15 units; bigFace()
// enlarges it through the context's scale. A turn of 1 shifts the features by 5 and the pupils by
// 1 more, so the eyes look the way the head turns.
void face(cairo_t* cr, double x, double y, double turn, bool scared, bool happy) {
    const double ex = x + turn * 5;
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        if (happy) {
            // With y pointing down, the arc from pi to 2 pi runs over the top, giving the arched,
            // closed eyes of a smile.
            cairo_arc(cr, ex + s * 6, y - 1, 3, M_PI, 2 * M_PI);
            set(cr, kInk);
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, ex + s * 6, y - 1, scared ? 3.4 : 2.4, 0, 2 * M_PI);
            set(cr, {1, 1, 1});
            cairo_fill_preserve(cr);
            set(cr, kInk);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_new_path(cr);
            // The pupil takes its colour from the ink source set for the eye's outline, so nothing
            // may change the source in between.
            cairo_arc(cr, ex + s * 6 + turn, y - 1, 1.4, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        // Brows.
        cairo_new_path(cr);
        // Scared brows rise towards the nose (8 up at the inner end, 6 at the outer); otherwise
        // they slope slightly the other way (6 and 7).
        cairo_move_to(cr, ex + s * 3, y - (scared ? 8 : 6));
        cairo_line_to(cr, ex + s * 9, y - (scared ? 6 : 7));
        set(cr, hex(0x4A2C14));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    if (scared) {
        cairo_arc(cr, ex, y + 7, 3.2, 0, 2 * M_PI);
        set(cr, hex(0x5A1A10));
        cairo_fill(cr);
    } else {
        // This arc passes through pi/2, the lowest point, so it curves as a smile; happy only
        // widens it from radius 4 to 6.
        cairo_arc(cr, ex, y + 4, happy ? 6 : 4, 0.15 * M_PI, 0.85 * M_PI);
        set(cr, hex(0x5A1A10));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
}

// Draws Pat with the feet at (fx, fy).
void pat(cairo_t* cr, double fx, double fy, const Pose& p) {
    // From here the origin is the ground point between the feet, and everything above it has
    // negative y.
    cairo_save(cr);
    cairo_translate(cr, fx, fy);
    // Shadow on the ground.
    cairo_save(cr);
    // Squashes the round glow of radius 34 to about 10 high. It is drawn before the facing scale,
    // so the shadow keeps its width while the figure spins.
    cairo_scale(cr, 1, 0.3);
    glow(cr, 0, 0, 34, {0, 0, 0}, 0.45);
    cairo_restore(cr);
    // A flat spin: the figure narrows as it turns, never to a sliver, so it stays readable.
    const double sx = 0.4 + 0.6 * std::fabs(p.facing);
    const bool front = p.facing < 0;
    // Narrows all that follows, line widths included: facing 1 or -1 gives full width, 0.2 gives
    // 0.52, and 0 gives the minimum of 0.4. The sign only selects the front or back view, and
    // exactly 0 counts as back.
    cairo_scale(cr, sx, 1);
    // The legs, the body and the fright marks all hang from this height. The feet do not use it,
    // so when it changes the legs stretch or shorten while the boots stay put.
    const double hipY = -56 + p.bob - p.crouch;
    // Legs and boots.
    for (int s = -1; s <= 1; s += 2) {
        const double lift = s < 0 ? p.legL : p.legR;
        const double stride = s < 0 ? p.strideL : p.strideR;
        // Forward stride is shown as height, since the figure is seen along its path: a lift of 12
        // with a stride of 14 puts the foot at -12 - 4.2 = -16.2.
        const double footX = s * 9, footY = -lift - stride * 0.3;
        // The knee sits near the middle of hip and foot and moves outward with the crouch: 10
        // units of it take the knee from 10 to 15 off the centre line.
        const double kneeX = s * (10 + p.crouch * 0.5), kneeY = (hipY + footY) / 2 - stride * 0.2;
        cairo_new_path(cr);
        limb(cr, s * 8, hipY, kneeX, kneeY, 13, kTrousers);
        cairo_new_path(cr);
        // The shin stops 6 above the foot point so that its round end is hidden by the boot,
        // painted over it next.
        limb(cr, kneeX, kneeY, footX, footY - 6, 12, kTrousers);
        cairo_new_path(cr);
        roundRect(cr, footX - 8, footY - 12, 16, 13, 4);
        set(cr, kBoot);
        cairo_fill(cr);
    }
    cairo_save(cr);
    // Moves the origin to the hip and tilts about it. Torso, arms, head and hat are drawn inside
    // this save and lean as one piece, while the legs, already drawn, stay upright.
    cairo_translate(cr, 0, hipY);
    cairo_rotate(cr, p.lean);
    // Arms behind the body when seen from the back are drawn first only if raised.
    auto arm = [&](int s, double angle) {
        const double shX = s * 19, shY = -44;
        double hx, hy;
        // Raised hands ignore the angle. At -98 they sit just over the hat, whose crown tops out
        // at about -95, and 12 apart so they nearly meet.
        if (p.holdUp) {
            hx = s * 6;
            hy = -98;
        } else {
            // Angle 0 hangs straight down, 38 below the shoulder. Past pi/2 the cosine turns
            // negative and the hand rises above it: at 2.4 it is about 28 higher.
            hx = shX + std::sin(angle) * 38 * s;
            hy = shY + std::cos(angle) * 38;
        }
        // The elbow is the midpoint of shoulder and hand pushed 6 outward, so the arm always shows
        // a bend.
        const double ex = (shX + hx) / 2 + s * 6, ey = (shY + hy) / 2;
        cairo_new_path(cr);
        limb(cr, shX, shY, ex, ey, 10, kShirt);
        cairo_new_path(cr);
        limb(cr, ex, ey, hx, hy, 9, kShirt);
        cairo_new_path(cr);
        cairo_arc(cr, hx, hy, 6, 0, 2 * M_PI);
        set(cr, kSkin);
        cairo_fill_preserve(cr);
        set(cr, kSkinShade);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    };
    // Torso.
    cairo_new_path(cr);
    // A dark shape 2 larger on every side lies under the shirt and shows as its outline.
    roundRect(cr, -22, -56, 44, 60, 12);
    set(cr, shade(kShirt, 0.5));
    cairo_fill(cr);
    cairo_new_path(cr);
    roundRect(cr, -20, -54, 40, 56, 11);
    cairo_pattern_t* g = cairo_pattern_create_linear(-20, 0, 20, 0);
    const RGB hi = shade(kShirt, 1.1), lo = shade(kShirt, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so this gives up only the one from
    // creation.
    cairo_pattern_destroy(g);
    // Belt.
    cairo_rectangle(cr, -20, -6, 40, 7);
    set(cr, hex(0x4A2C14));
    cairo_fill(cr);
    cairo_rectangle(cr, -4, -6, 8, 7);
    set(cr, kGold);
    cairo_fill(cr);
    if (!front) {
        // Backpack with a rolled blanket.
        cairo_new_path(cr);
        roundRect(cr, -15, -50, 30, 38, 7);
        set(cr, kPack);
        cairo_fill_preserve(cr);
        set(cr, shade(kPack, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_new_path(cr);
        roundRect(cr, -10, -34, 20, 12, 4);
        set(cr, shade(kPack, 1.2));
        cairo_fill(cr);
        cairo_new_path(cr);
        roundRect(cr, -19, -60, 38, 11, 5);
        set(cr, hex(0x5E7A4A));
        cairo_fill(cr);
    } else {
        // Shirt front: pockets and collar, the red scarf.
        for (int s = -1; s <= 1; s += 2) {
            cairo_rectangle(cr, s * 11 - 5, -40, 10, 9);
            set(cr, shade(kShirt, 0.8));
            cairo_fill(cr);
        }
        cairo_move_to(cr, -10, -54);
        cairo_line_to(cr, 0, -42);
        cairo_line_to(cr, 10, -54);
        set(cr, kScarf);
        cairo_fill(cr);
    }
    // The arms go over the torso and the pack or scarf; the head and hat then cover whatever part
    // of them reaches that high.
    arm(-1, p.armL);
    arm(1, p.armR);
    // Head and hat.
    const double hx = p.head * 4, hy = -70;
    cairo_new_path(cr);
    cairo_arc(cr, hx, hy, 15, 0, 2 * M_PI);
    set(cr, front ? kSkin : hex(0x6A3E1E));
    cairo_fill_preserve(cr);
    set(cr, kSkinShade);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (front) {
        face(cr, hx, hy + 2, p.head, p.scared, p.happy);
    } else {
        // Ears peeking out on the side the head turns to.
        cairo_new_path(cr);
        cairo_arc(cr, hx - 14 + p.head * 3, hy + 2, 4, 0, 2 * M_PI);
        // The second arc is joined to the first by a straight line that encloses no area, so the
        // fill shows just two circles. With the head at 1 the right ear reaches 21 from the head's
        // centre, past its radius of 15, while the left only reaches 15.
        cairo_arc(cr, hx + 14 + p.head * 3, hy + 2, 4, 0, 2 * M_PI);
        set(cr, kSkin);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_save(cr);
    // Builds the brim as a unit circle stretched to 58 by 16. The restore brings back the matrix
    // but leaves the path, which is then filled as an ellipse.
    cairo_translate(cr, hx, hy - 10);
    cairo_scale(cr, 29, 8);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, shade(kHat, 0.8));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, hx - 15, hy - 10);
    // A curve with both control points 20 above its ends rises only three quarters of that, so the
    // crown is 15 high.
    cairo_curve_to(cr, hx - 15, hy - 30, hx + 15, hy - 30, hx + 15, hy - 10);
    cairo_close_path(cr);
    set(cr, kHat);
    cairo_fill(cr);
    cairo_rectangle(cr, hx - 15, hy - 15, 30, 5);
    set(cr, kHatBand);
    cairo_fill(cr);
    cairo_restore(cr);
    // Fright: sweat drops and shake lines.
    if (p.scared) {
        for (int s = -1; s <= 1; s += 2) {
            cairo_new_path(cr);
            // The tilt has been undone by now, so the drops and lines follow the hip's height but
            // not the lean.
            const double dx = s * 26, dy = hipY - 84;
            cairo_move_to(cr, dx, dy - 7);
            cairo_curve_to(cr, dx + 5, dy, dx + 4, dy + 5, dx, dy + 5);
            cairo_curve_to(cr, dx - 4, dy + 5, dx - 5, dy, dx, dy - 7);
            set(cr, hex(0x9FD8FF));
            cairo_fill(cr);
            for (int k = 0; k < 3; ++k) {
                // The three dashes gather in one path, each 4 further out and 10 lower than the
                // last, and are stroked together.
                cairo_move_to(cr, s * (34 + k * 4), hipY - 60 + k * 10);
                cairo_rel_line_to(cr, s * 8, -3);
            }
            set(cr, {1, 1, 1}, 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// The feet sit 40 pixels above the bottom of a 150 x 200 frame so the figure stands on the ledge
// when the sprite is centred 65 points up the screen.
constexpr double kFeetX = 75, kFeetY = 160;

// One sine period spans the 16 frames, so frame 16 would equal frame 0 and the loop has no jump.
// The back view is kept, so the head's turn shows in the shifted hat and ears.
Pose idlePose(int f) {
    Pose p;
    const double t = f / 16.0 * 2 * M_PI;
    p.bob = std::sin(t) * 1.5;
    p.armL = 0.15 + std::sin(t) * 0.04;
    p.armR = -0.15 - std::sin(t) * 0.04;
    // Looks left, then right, then back.
    p.head = f < 4 ? 0 : f < 8 ? -1 : f < 12 ? 1 : 0;
    return p;
}

// Takes f from 0 to 11. The sines run at whole multiples of t, so the cycle closes after 12
// frames.
Pose panicPose(int f) {
    Pose p;
    p.scared = true;
    p.facing = -1;
    const double t = f / 12.0 * 2 * M_PI;
    // Swings between 1.9 and 2.9 radians, past pi/2 throughout, so the hands stay above the
    // shoulders. The extra phase of 1 in the other arm keeps the two from moving as mirror images.
    p.armL = 2.4 + std::sin(t * 2) * 0.5;
    p.armR = -2.4 - std::sin(t * 2 + 1) * 0.5;
    p.lean = std::sin(t * 3) * 0.08;
    p.bob = std::fabs(std::sin(t * 2)) * 6;
    // The feet swap on every frame; the even frame count keeps them alternating where the loop
    // restarts.
    p.legL = f % 2 ? 6 : 0;
    p.legR = f % 2 ? 0 : 6;
    p.head = std::sin(t * 3);
    return p;
}

// Takes f from 0 to 13, one full stride cycle seen from the back. The legs use opposite signs of
// the same sine, so they are half a cycle apart.
Pose runPose(int f) {
    Pose p;
    const double t = f / 14.0 * 2 * M_PI;
    p.strideL = std::sin(t) * 14;
    p.strideR = -std::sin(t) * 14;
    // The clamp lifts a foot only in the half cycle when its stride is positive. At f = 3 the sine
    // is about 0.97, so the left foot has stride 13.6 and lift 11.7 while the right has stride
    // -13.6 and no lift.
    p.legL = std::max(0.0, std::sin(t)) * 12;
    p.legR = std::max(0.0, -std::sin(t)) * 12;
    p.armL = 0.2 + std::sin(t + M_PI) * 0.9;
    p.armR = -0.2 + std::sin(t + M_PI) * 0.9;
    p.bob = std::fabs(std::cos(t)) * 5;
    p.lean = std::sin(t) * 0.05;
    return p;
}

// Hand-set key poses rather than a formula: crouch, rise, then a spin with the hands up. The view
// turns from back to front between frames 3 and 4, where the figure is narrow (0.52 and 0.58 of
// full width), which hides the swap.
Pose pickupPose(int f) {
    Pose p;
    switch (f) {
        case 0:
            break;
        case 1:
            p.crouch = 10;
            p.armL = 0.6;
            p.armR = -0.6;
            break;
        case 2:
            p.crouch = 4;
            p.armL = 1.6;
            p.armR = -1.6;
            p.facing = 0.7;
            break;
        case 3:
            p.holdUp = true;
            p.facing = 0.2;
            break;
        case 4:
            p.holdUp = true;
            p.facing = -0.3;
            p.happy = true;
            break;
        case 5:
            p.holdUp = true;
            p.facing = -1;
            p.happy = true;
            p.bob = 6;
            break;
        case 6:
            p.holdUp = true;
            p.facing = -0.4;
            p.happy = true;
            p.bob = 3;
            break;
        case 7:
            p.holdUp = true;
            // A positive facing shows the back again, so no face is drawn and no expression is
            // needed.
            p.facing = 0.4;
            p.bob = 3;
            break;
        // Reached by frame 8, the last one registered. Both feet are lifted by 8 while the shadow
        // stays on the ground, which reads as a jump.
        default:
            p.holdUp = true;
            p.facing = -1;
            p.happy = true;
            p.bob = 10;
            p.legL = 8;
            p.legR = 8;
            break;
    }
    return p;
}

// The face centre is 14 below the middle to make room for the hat: at scale 4.6 the crown rises
// about 128 pixels above that centre, the chin only 78 below it.
void bigFace(cairo_t* cr, int w, int h, bool happy) {
    const double cx = w / 2.0, cy = h / 2.0 + 14;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 4.6, 4.6);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 17, 0, 2 * M_PI);
    set(cr, kSkin);
    cairo_fill_preserve(cr);
    set(cr, kSkinShade);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_arc(cr, s * 16, 1, 4, 0, 2 * M_PI);
        set(cr, kSkin);
        cairo_fill(cr);
    }
    // Passing the flag and its opposite makes exactly one expression apply, never the neutral one.
    face(cr, 0, 2, 0, !happy, happy);
    if (happy) {
        for (int s = -1; s <= 1; s += 2) glow(cr, s * 10, 7, 5, hex(0xFF8A7A), 0.5);
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, 13, -8);
        cairo_curve_to(cr, 16, -4, 16, -1, 13, -1);
        cairo_curve_to(cr, 10, -1, 10, -4, 13, -8);
        set(cr, hex(0x9FD8FF));
        cairo_fill(cr);
    }
    // Hat.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, -12);
    cairo_scale(cr, 30, 7);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, shade(kHat, 0.8));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -16, -12);
    cairo_curve_to(cr, -16, -33, 16, -33, 16, -12);
    cairo_close_path(cr);
    set(cr, kHat);
    cairo_fill(cr);
    cairo_rectangle(cr, -16, -17, 32, 5);
    set(cr, kHatBand);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The tables are indexed by the frame number itself, which must be 0 to 8; the registered frames
// start at 1, so entry 0 is only a filler.
void hand(cairo_t* cr, int w, int h, int frame) {
    // Frames 1-3 come down, 4-5 press, 6-8 lift off with a ripple where the finger touched.
    static const double lift[9] = {0, 26, 16, 6, 0, 0, 6, 14, 22};
    static const double ripple[9] = {0, 0, 0, 0, 0.2, 0.45, 0.7, 0.9, 1.0};
    const double tipX = w / 2.0 + 6, tipY = h * 0.85;
    if (ripple[frame] > 0) {
        // The ring grows as it fades: frame 4 has radius 17.2 and opacity 0.82, frame 8 radius 46
        // and opacity 0.1.
        const double r = 10 + 36 * ripple[frame];
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, tipX, tipY);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        set(cr, {1, 1, 1}, 0.9 * (1 - ripple[frame]) + 0.1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // The fingertip is the origin, so the shorter hand of the pressing frames shrinks towards the
    // touched point instead of sliding off it.
    cairo_translate(cr, tipX, tipY - lift[frame]);
    const double press = (frame == 4 || frame == 5) ? 0.94 : 1.0;
    cairo_scale(cr, 0.72, 0.72 * press);
    // A gloved hand pointing down: the index finger, the curled fingers as knuckles, the thumb
    // along the side, the cuff at the top.
    auto outlineAndFill = [&](RGB fill) {
        set(cr, kInk);
        // Half of this 6 wide stroke lies inside the shape and is covered by the fill, leaving a 3
        // wide outline.
        cairo_set_line_width(cr, 6);
        cairo_stroke_preserve(cr);
        set(cr, fill);
        cairo_fill(cr);
    };
    const RGB glove = {1, 0.98, 0.94};
    cairo_new_path(cr);
    roundRect(cr, -26, -156, 56, 44, 8);
    outlineAndFill(hex(0xC0392B));
    cairo_new_path(cr);
    roundRect(cr, -30, -120, 64, 64, 22);
    outlineAndFill(glove);
    // The knuckles are 12 apart but 18 across, so each one overlaps the previous and its outline
    // separates them.
    for (int k = 0; k < 3; ++k) {
        cairo_new_path(cr);
        cairo_arc(cr, 2 + k * 12, -60, 9, 0, 2 * M_PI);
        outlineAndFill(glove);
    }
    cairo_new_path(cr);
    roundRect(cr, -44, -104, 22, 42, 11);
    outlineAndFill(glove);
    cairo_new_path(cr);
    // Painted after the palm and knuckles so the finger lies in front of them; its lower end is at
    // y = 0, the touched point.
    roundRect(cr, -20, -70, 20, 70, 10);
    outlineAndFill(glove);
    cairo_new_path(cr);
    cairo_move_to(cr, -16, -22);
    cairo_line_to(cr, -4, -22);
    set(cr, hex(0x9C8C80));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void purchase(cairo_t* cr, int w, int h) {
    // Pat facing us, cheering, with a coin held high.
    cairo_save(cr);
    cairo_scale(cr, 1.9, 1.9);
    Pose p;
    p.facing = -1;
    p.happy = true;
    p.armL = 2.7;
    p.armR = -0.5;
    // Divided by the 1.9 scale in advance: w / 3.8 lands on the picture's middle, and the feet end
    // up 7.6 pixels above its bottom edge.
    pat(cr, w / 3.8, h / 1.9 - 4, p);
    cairo_restore(cr);
    sparkle(cr, w * 0.22, h * 0.12, 18, kGoldLight, 0.9);
    sparkle(cr, w * 0.8, h * 0.3, 14, kGoldLight, 0.8);
}

// Pads to two digits, so 3 becomes "03".
std::string two(int i) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", i);
    return b;
}

}  // namespace

// Binds each picture's file name to the function that draws it. Each lambda copies f, so it keeps
// its own frame number after the loop moves on. Sets numbered from 1 with a zero-based pose pass f
// - 1. The animation frames stand on the fixed feet point and ignore the canvas size; the faces,
// hand and purchase picture are placed from it.
void registerCharacterArt(ArtRegistry& r) {
    for (int f = 0; f < 16; ++f)
        r.add("Idle_f" + two(f) + ".png",
              [f](cairo_t* cr, int, int) { pat(cr, kFeetX, kFeetY, idlePose(f)); });
    for (int f = 1; f <= 12; ++f)
        r.add("Pf_" + two(f) + ".png",
              [f](cairo_t* cr, int, int) { pat(cr, kFeetX, kFeetY, panicPose(f - 1)); });
    for (int f = 1; f <= 14; ++f)
        r.add("Run_F" + two(f) + ".png",
              [f](cairo_t* cr, int, int) { pat(cr, kFeetX, kFeetY, runPose(f - 1)); });
    for (int f = 0; f <= 8; ++f)
        r.add("PU_" + std::to_string(f) + ".png",
              [f](cairo_t* cr, int, int) { pat(cr, kFeetX, kFeetY, pickupPose(f)); });
    r.add("Worried.png", [](cairo_t* cr, int w, int h) { bigFace(cr, w, h, false); });
    r.add("Happy.png", [](cairo_t* cr, int w, int h) { bigFace(cr, w, h, true); });
    for (int f = 1; f <= 8; ++f)
        r.add("Hand_" + std::to_string(f) + ".png", [f](cairo_t* cr, int w, int h) { hand(cr, w, h, f); });
    r.add("pat_purchase.png", purchase);
}

}  // namespace artgen
