/*
 * Turns a fixed table of named particle effects into property-list text with the effect's texture
 * embedded. Each table entry is a function that builds an Emitter by overriding its defaults;
 * textureOf() and write() find an entry by name and run it, while names() reads only the keys.
 * write() copies the emitter field by field into a dictionary, packs the given PNG bytes with
 * gzipBytes and then base64, and passes the result to writePlist. pngBytes produces such bytes
 * from an Image. The table is the only shared state: it is built on first use and is constant
 * after that.
 */
#include "ParticleWriter.h"

#include <zlib.h>

#include <cstring>
#include <functional>

#include "PlistWriter.h"

namespace artgen {

namespace {

// Channels are fractions, 1 being full. The same struct also holds variances, where 0.05 is a
// spread around a channel and not a colour.
struct Colour {
    double r, g, b, a;
};

// One emitter in the designer's terms; angles in degrees (0 = +x, 90 = up), y up, sizes in pixels.
struct Emitter {
    int type = 0;  // 0 gravity, 1 radial
    int maxParticles = 30;
    double duration = 0.5;  // -1 = forever
    double life = 1, lifeVar = 0;
    double srcVarX = 0, srcVarY = 0;
    double angle = 90, angleVar = 0;
    double speed = 0, speedVar = 0;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radii and rotation speeds are set only by the type 1 effect; the gravity effects leave them
    // at zero, and they are written out all the same.
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    double rotatePerSecond = 0, rotatePerSecondVar = 0;
    // finishSize defaults to -1 and goes into the plist unchanged. The falling rocks keep that
    // value; the other effects set a size of their own.
    double startSize = 20, startSizeVar = 0, finishSize = -1, finishSizeVar = 0;
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    Colour start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
    bool additive = false;
    std::string texture;
};

// Stones falling from the top edge or bursting in from the left. The foreground layer has fewer,
// larger, lighter and faster stones under stronger gravity (14 of size 34 against 20 of size 18),
// which gives the two layers depth when they play together.
Emitter rocks(bool fg, bool fromLeft) {
    Emitter e;
    e.maxParticles = fg ? 14 : 20;
    e.duration = 0.35;
    e.life = 1.5;
    e.lifeVar = 0.3;
    if (fromLeft) {
        // The source box follows the edge it stands for: tall and narrow on the left (10 by 120),
        // wide and flat at the top (110 by 10). Swap these together with the angle, or stones will
        // start along the wrong side.
        e.srcVarX = 10;
        e.srcVarY = 120;
        e.angle = 15;
        e.angleVar = 25;
        e.speed = fg ? 190 : 150;
    } else {
        e.srcVarX = 110;
        e.srcVarY = 10;
        e.angle = 270;
        e.angleVar = 22;
        e.speed = fg ? 140 : 110;
    }
    // Shared by all four variants, so it must stay below the slowest base speed, 110, if no stone
    // is to start backwards.
    e.speedVar = 60;
    e.gravityY = fg ? -700 : -520;
    e.startSize = fg ? 34 : 18;
    e.startSizeVar = fg ? 12 : 6;
    e.finishSize = -1;
    e.rotStartVar = 180;
    e.rotEnd = 360;
    e.rotEndVar = 360;
    e.start = fg ? Colour{0.86, 0.76, 0.62, 1} : Colour{0.48, 0.40, 0.33, 1};
    e.startVar = {0.06, 0.05, 0.04, 0};
    e.finish = fg ? Colour{0.78, 0.68, 0.56, 1} : Colour{0.40, 0.34, 0.28, 0.9};
    e.texture = fg ? "Rocks_FG.png" : "Rocks_BG.png";
    return e;
}

Emitter rockDust(bool fromLeft) {
    Emitter e;
    e.maxParticles = 50;
    e.duration = 0.5;
    e.life = 1.6;
    e.lifeVar = 0.5;
    e.srcVarX = fromLeft ? 14 : 380;
    e.srcVarY = fromLeft ? 440 : 14;
    e.angle = fromLeft ? 0 : 270;
    e.angleVar = 18;
    e.speed = 70;
    e.speedVar = 35;
    e.gravityY = -30;
    e.startSize = 70;
    e.startSizeVar = 25;
    e.finishSize = 150;
    e.finishSizeVar = 30;
    e.rotStartVar = 180;
    e.rotEnd = 90;
    e.rotEndVar = 90;
    e.start = {0.74, 0.65, 0.52, 0.55};
    e.startVar = {0.05, 0.05, 0.05, 0.1};
    e.finish = {0.6, 0.52, 0.42, 0};
    e.texture = "Rocks.png";
    return e;
}

// Glowing orbs that rise without end. The alpha of `c` is the starting opacity; the finish colour
// repeats its red, green and blue with alpha 0, so an orb fades without changing hue.
Emitter orbs(Colour c) {
    Emitter e;
    e.maxParticles = 14;
    e.duration = -1;
    e.life = 5.5;
    e.lifeVar = 1.5;
    e.srcVarX = 60;
    e.angle = 90;
    e.angleVar = 8;
    e.speed = 55;
    e.speedVar = 18;
    e.gravityY = 4;
    // The base tangential acceleration stays 0, so the sideways sway comes from this variance
    // alone and differs from orb to orb.
    e.tangentialAccelVar = 6;
    e.startSize = 34;
    e.startSizeVar = 14;
    e.finishSize = 10;
    e.finishSizeVar = 4;
    e.start = c;
    e.startVar = {0.05, 0.05, 0.05, 0.15};
    e.finish = {c.r, c.g, c.b, 0};
    e.additive = true;
    e.texture = "particle_orb.png";
    return e;
}

// Effect name to builder. The map is a function-local static, so it is made once, on the first
// call, and the returned reference stays valid afterwards. Keys sort by byte value, which puts
// capitals first and "game_dust.plist" last. Each key has to end in ".plist", because write() cuts
// six characters off it. A builder returns a fresh Emitter on each call, so changing a result
// never affects the table.
const std::map<std::string, std::function<Emitter()>>& catalogue() {
    static const std::map<std::string, std::function<Emitter()>> effects = {
        {"Tile_Poof.plist",
         [] {
             // A puff of dust under a tile rising into place.
             Emitter e;
             e.maxParticles = 26;
             e.duration = 0.25;
             e.life = 0.9;
             e.lifeVar = 0.3;
             e.srcVarX = 34;
             e.srcVarY = 22;
             e.angle = 90;
             // A variance of 180 covers the full circle, so the base angle has no effect on where
             // the dust goes; the slight sinking comes from gravityY.
             e.angleVar = 180;
             e.speed = 45;
             e.speedVar = 25;
             e.gravityY = -25;
             e.startSize = 36;
             e.startSizeVar = 12;
             e.finishSize = 78;
             e.finishSizeVar = 16;
             e.rotStartVar = 180;
             e.rotEnd = 60;
             e.rotEndVar = 60;
             e.start = {0.78, 0.68, 0.52, 0.8};
             e.startVar = {0.05, 0.05, 0.05, 0.1};
             e.finish = {0.66, 0.56, 0.44, 0};
             e.texture = "Tile_Poof.png";
             return e;
         }},
        {"Stage_Coin_Active.plist",
         [] {
             // Gold glints drawn in towards a coin as it is revealed.
             Emitter e;
             e.maxParticles = 30;
             e.duration = 0.5;
             e.life = 0.7;
             e.lifeVar = 0.2;
             e.srcVarX = 26;
             e.srcVarY = 26;
             e.angleVar = 180;
             e.speed = 70;
             e.speedVar = 30;
             // Negative, so it pulls back towards the centre. A glint leaving straight outwards at
             // 70 is stopped after 70 / 120, about 0.58 s, within its 0.7 s life, and then turns
             // inwards.
             e.radialAccel = -120;
             e.startSize = 26;
             e.startSizeVar = 8;
             e.finishSize = 4;
             e.rotEnd = 180;
             e.start = {1, 0.88, 0.35, 1};
             e.finish = {1, 0.6, 0.1, 0};
             e.additive = true;
             e.texture = "particle_spark.png";
             return e;
         }},
        {"Treasure_Pickup.plist",
         [] {
             // A fountain of sparkles when treasure is taken.
             Emitter e;
             e.maxParticles = 40;
             e.duration = 0.4;
             e.life = 0.9;
             e.lifeVar = 0.25;
             e.srcVarX = 12;
             e.srcVarY = 8;
             e.angle = 90;
             e.angleVar = 60;
             e.speed = 190;
             e.speedVar = 60;
             // Makes the fountain turn over before it fades: a spark shot straight up at 190 peaks
             // after 190 / 260, about 0.73 s, some 69 pixels up, and lives for 0.9 s.
             e.gravityY = -260;
             e.startSize = 30;
             e.startSizeVar = 10;
             e.finishSize = 6;
             e.rotStartVar = 90;
             e.rotEnd = 270;
             e.start = {1, 0.95, 0.6, 1};
             e.startVar = {0, 0.05, 0.2, 0};
             e.finish = {1, 0.7, 0.2, 0};
             e.additive = true;
             e.texture = "particle_glint.png";
             return e;
         }},
        {"Rocks_TOP_Left_BG.plist", [] { return rocks(false, false); }},
        {"Rocks_TOP_Left_FG.plist", [] { return rocks(true, false); }},
        {"Rocks_TOP_Right_BG.plist",
         [] {
             Emitter e = rocks(false, false);
             // 270 is straight down, so 265 tilts the fall slightly to the left, inwards from the
             // right-hand side. All other settings stay those of the left-hand effect.
             e.angle = 265;
             return e;
         }},
        {"Rocks_TOP_Right_FG.plist",
         [] {
             Emitter e = rocks(true, false);
             e.angle = 265;
             return e;
         }},
        {"Rocks_Left_Bottom_BG.plist", [] { return rocks(false, true); }},
        {"Rocks_Left_Bottom_FG.plist", [] { return rocks(true, true); }},
        {"Rocks_Dust_TOP.plist", [] { return rockDust(false); }},
        {"Rocks_Dust_LEFT.plist", [] { return rockDust(true); }},
        {"game_dust.plist",
         [] {
             // Motes drifting in the dusk light over the whole board.
             Emitter e;
             e.maxParticles = 45;
             e.duration = -1;
             e.life = 7;
             e.lifeVar = 2;
             e.srcVarX = 384;
             e.srcVarY = 500;
             e.angle = 80;
             e.angleVar = 180;
             e.speed = 9;
             e.speedVar = 6;
             // Small values, but they act over a long life: after 7 s they add 10.5 to the right
             // and 17.5 upwards, more than the random starting speed of 9, so the motes end up
             // sharing one drift.
             e.gravityX = 1.5;
             e.gravityY = 2.5;
             e.startSize = 7;
             e.startSizeVar = 4;
             e.finishSize = 4;
             e.start = {1, 0.9, 0.7, 0.55};
             e.startVar = {0, 0.05, 0.1, 0.25};
             e.finish = {1, 0.85, 0.6, 0};
             e.additive = true;
             e.texture = "particle_dust.png";
             return e;
         }},
        {"ORB_BLUE_75.plist",
         [] {
             return orbs({0.35, 0.7, 1.0, 0.75});
         }},
        {"ORB_GREEN_525.plist",
         [] {
             return orbs({0.5, 1.0, 0.45, 0.7});
         }},
        {"ORB_YELLOW_375.plist",
         [] {
             return orbs({1.0, 0.85, 0.35, 0.75});
         }},
        {"Shine.plist",
         [] {
             // One slow twinkle on the gold; few particles because the room keeps emitters running.
             Emitter e;
             e.maxParticles = 2;
             e.duration = 0.3;
             e.life = 0.9;
             e.lifeVar = 0.2;
             // No speed or gravity is set, so a twinkle stays where it was born, within this small
             // box, and only grows, turns and fades.
             e.srcVarX = 4;
             e.srcVarY = 4;
             e.startSize = 8;
             e.finishSize = 44;
             e.finishSizeVar = 10;
             e.rotEnd = 90;
             e.start = {1, 1, 0.85, 1};
             e.finish = {1, 0.85, 0.4, 0};
             e.additive = true;
             e.texture = "particle_spark.png";
             return e;
         }},
        {"Coin_Purchase_FG.plist",
         [] {
             // Coins pouring from the counter towards the chosen idol; the room aims the angle.
             Emitter e;
             e.maxParticles = 40;
             e.duration = 1.0;
             e.life = 1.05;
             e.lifeVar = 0.1;
             e.srcVarX = 10;
             e.srcVarY = 10;
             e.angle = 270;
             e.angleVar = 5;
             // Speed and life together set the reach of the stream. Aimed straight down, a coin
             // covers 560 * 1.05 = 588 pixels plus about 66 from gravity, so changing either value
             // moves the place where the coins end.
             e.speed = 560;
             e.speedVar = 50;
             e.gravityY = -120;
             e.startSize = 40;
             e.startSizeVar = 6;
             e.finishSize = 30;
             e.rotStartVar = 180;
             e.rotEnd = 720;
             e.rotEndVar = 180;
             e.start = {1, 1, 1, 1};
             e.finish = {1, 1, 1, 0.6};
             e.texture = "particle_coin.png";
             return e;
         }},
        {"Coin_Purchase_BG.plist",
         [] {
             // Coins bouncing up where the stream lands.
             Emitter e;
             e.maxParticles = 36;
             e.duration = 1.0;
             e.life = 0.9;
             e.lifeVar = 0.2;
             e.srcVarX = 40;
             e.srcVarY = 6;
             e.angle = 90;
             e.angleVar = 45;
             e.speed = 230;
             e.speedVar = 60;
             // Strong enough for a short hop: a coin going straight up at 230 peaks after about
             // 0.37 s, some 43 pixels high, and is back at its starting height by 0.74 s, before
             // its 0.9 s life ends.
             e.gravityY = -620;
             e.startSize = 30;
             e.startSizeVar = 6;
             e.finishSize = 24;
             e.rotStartVar = 180;
             e.rotEnd = 540;
             e.start = {1, 1, 1, 1};
             e.finish = {1, 1, 1, 0};
             e.texture = "particle_coin.png";
             return e;
         }},
        {"Relic_Purchased.plist",
         [] {
             // A swirling ring of light opening out from the idol.
             Emitter e;
             e.type = 1;
             e.maxParticles = 90;
             e.duration = 0.6;
             e.life = 1.2;
             e.lifeVar = 0.3;
             e.angleVar = 180;
             // In radial mode a particle starts at maxRadius and ends at minRadius. Here the "max"
             // is the smaller one, 6 against 230, and that is what makes the ring open outwards
             // instead of closing in.
             e.maxRadius = 6;
             e.maxRadiusVar = 4;
             e.minRadius = 230;
             e.minRadiusVar = 40;
             // Over the average life of 1.2 s this turns a particle by 168 degrees, nearly half a
             // circle, which gives the swirl.
             e.rotatePerSecond = 140;
             e.rotatePerSecondVar = 50;
             e.startSize = 34;
             e.startSizeVar = 10;
             e.finishSize = 6;
             e.start = {1, 0.95, 0.7, 1};
             e.startVar = {0, 0.05, 0.2, 0};
             e.finish = {1, 0.7, 0.25, 0};
             e.additive = true;
             e.texture = "particle_glint.png";
             return e;
         }},
    };
    return effects;
}

// Spreads one colour over four keys, so "startColor" becomes "startColorRed" and so on. Channels
// are written as fractions, not scaled to 255.
void putColour(PlistDict& d, const std::string& prefix, const Colour& c) {
    d[prefix + "Red"] = c.r;
    d[prefix + "Green"] = c.g;
    d[prefix + "Blue"] = c.b;
    d[prefix + "Alpha"] = c.a;
}

// Write callback for cairo, which may deliver the PNG in several pieces, in order; hence the
// append. `closure` must point to the std::string that collects them.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Lists the keys in map order without running any builder.
std::vector<std::string> ParticleWriter::names() {
    std::vector<std::string> out;
    for (const auto& [name, make] : catalogue()) out.push_back(name);
    return out;
}

// Runs the whole builder to read one field. The same value goes into the plist as textureFileName,
// so a caller can use it to pick the PNG to pass to write().
std::string ParticleWriter::textureOf(const std::string& effect) {
    auto it = catalogue().find(effect);
    return it == catalogue().end() ? std::string() : it->second().texture;
}

// The PNG bytes are embedded as given and are not compared with the emitter's texture name, so the
// caller has to pass the image that textureOf() names for the two references to agree.
std::optional<std::string> ParticleWriter::write(const std::string& effect, const std::string& png) {
    auto it = catalogue().find(effect);
    if (it == catalogue().end()) return std::nullopt;
    const Emitter e = it->second();
    PlistDict d;
    // Drops the ".plist" ending: "Tile_Poof.plist" has 15 characters and keeps 9, "Tile_Poof". The
    // subtraction cannot wrap, since only catalogue keys get this far.
    d["configName"] = effect.substr(0, effect.size() - 6);
    d["emitterType"] = e.type;
    d["maxParticles"] = e.maxParticles;
    d["duration"] = e.duration;
    d["particleLifespan"] = e.life;
    d["particleLifespanVariance"] = e.lifeVar;
    // The position is zero for every effect; only the spread around it comes from the emitter.
    d["sourcePositionx"] = 0.0;
    d["sourcePositiony"] = 0.0;
    d["sourcePositionVariancex"] = e.srcVarX;
    d["sourcePositionVariancey"] = e.srcVarY;
    d["angle"] = e.angle;
    d["angleVariance"] = e.angleVar;
    d["speed"] = e.speed;
    d["speedVariance"] = e.speedVar;
    d["gravityx"] = e.gravityX;
    d["gravityy"] = e.gravityY;
    d["radialAcceleration"] = e.radialAccel;
    // The variance keys shorten "Acceleration" to "Accel" while the base keys spell it out.
    // Readers look keys up by exact text, so keep the difference.
    d["radialAccelVariance"] = e.radialAccelVar;
    d["tangentialAcceleration"] = e.tangentialAccel;
    d["tangentialAccelVariance"] = e.tangentialAccelVar;
    d["maxRadius"] = e.maxRadius;
    d["maxRadiusVariance"] = e.maxRadiusVar;
    d["minRadius"] = e.minRadius;
    d["minRadiusVariance"] = e.minRadiusVar;
    d["rotatePerSecond"] = e.rotatePerSecond;
    d["rotatePerSecondVariance"] = e.rotatePerSecondVar;
    d["startParticleSize"] = e.startSize;
    d["startParticleSizeVariance"] = e.startSizeVar;
    d["finishParticleSize"] = e.finishSize;
    d["finishParticleSizeVariance"] = e.finishSizeVar;
    d["rotationStart"] = e.rotStart;
    d["rotationStartVariance"] = e.rotStartVar;
    d["rotationEnd"] = e.rotEnd;
    d["rotationEndVariance"] = e.rotEndVar;
    putColour(d, "startColor", e.start);
    putColour(d, "startColorVariance", e.startVar);
    putColour(d, "finishColor", e.finish);
    putColour(d, "finishColorVariance", e.finishVar);
    d["blendFuncSource"] = 770;
    // `additive` changes only the destination factor; the source factor is the same for every
    // effect.
    d["blendFuncDestination"] = e.additive ? 1 : 771;
    // Births per second that keep about maxParticles alive once the emitter is in steady state: 14
    // orbs living 5.5 s need about 2.5 a second. The test avoids dividing by a zero life.
    d["emissionRate"] = e.life > 0 ? e.maxParticles / e.life : 0.0;
    d["textureFileName"] = e.texture;
    // Compression comes first, since base64 has to turn the binary result into plain text. Its
    // alphabet holds no character that needs XML escaping.
    d["textureImageData"] = base64(gzipBytes(png));
    d["yCoordFlipped"] = 1;
    return writePlist(PlistValue(std::move(d)));
}

// Encodes in memory, with no temporary file: cairo hands the PNG to appendPng, which collects it
// in `out`.
std::string pngBytes(const Image& image) {
    std::string out;
    cairo_surface_write_to_png_stream(image.surface(), appendPng, &out);
    return out;
}

// Compresses in a single call, which works because the output buffer is sized for the worst case
// beforehand and cut to the real length afterwards.
std::string gzipBytes(const std::string& data) {
    z_stream z;
    // Zeroed allocator fields tell zlib to use its default allocation functions, so this has to
    // come before deflateInit2.
    std::memset(&z, 0, sizeof z);
    // windowBits 15 + 16 asks zlib for a gzip wrapper; its header carries no time stamp (mtime 0).
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound depends on the settings chosen in deflateInit2, so it must be called after it.
    // The 32 bytes are extra room.
    std::string out(deflateBound(&z, data.size()) + 32, '\0');
    // The cast only satisfies zlib's non-const pointer type; deflate reads the input and does not
    // change it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Standard alphabet with padding and no line breaks. Three bytes become four characters: "Man" is
// 0x4D616E, which splits into 19, 22, 5 and 46 and gives "TWFu". Empty input gives an empty
// string.
std::string base64(const std::string& data) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
    for (; i + 2 < data.size(); i += 3) {
        // The casts to unsigned char matter: where char is signed, a byte of 0x80 or more would
        // extend its sign into the upper bits, and v >> 18 would no longer stay below 64.
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) |
                           static_cast<unsigned char>(data[i + 2]);
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    // One or two bytes remain. The missing ones count as zero bits and are marked by padding: "M"
    // gives "TQ==" and "Ma" gives "TWE=".
    if (i < data.size()) {
        unsigned v = static_cast<unsigned char>(data[i]) << 16;
        if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += table[v >> 18];
        out += table[(v >> 12) & 63];
        out += i + 1 < data.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace artgen
