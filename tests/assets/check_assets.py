#!/usr/bin/env python3
"""Checks the built Resources against the asset manifest and the game's code.

Every asset of tools/artgen/manifest.tsv must exist in Resources/SD with the size the manifest
gives; every sheet, particle file and bitmap font must parse; and every asset name written in the
game's code (string literals ending in an asset extension, printf patterns expanded) must be
something the game can find: a frame of a sheet the logo page loads, or a file under SD, Data or
Sound. A typo or a forgotten frame therefore fails the tests instead of a player's screen.

usage: check_assets.py --manifest M --resources DIR [--code DIR]
       check_assets.py --self-test     (the checker's own fixtures: each planted fault is caught)
Exit status 0 when everything holds; 1 with one line per problem otherwise.
"""
import argparse
import base64
import gzip
import os
import plistlib
import re
import struct
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from image_files import image_size  # noqa: E402

ASSET_EXTENSIONS = (".png", ".PNG", ".plist", ".fnt", ".ttf", ".mp4", ".xml", ".bank")
# Paths the game opens directly under the asset root rather than through the search paths.
ANDROID_ASSET = "file:///android_asset/"
# Frames the game registers itself, cut from the image file of the same name (the idol room does
# this for the Monkey's note); they count as frames when that image exists.
RUNTIME_FRAMES = {"Monkey_Note.png"}
# Calls whose string argument names a sprite frame (looked up in the frame cache).
FRAME_CALL = re.compile(r"(SpriteFrameName|SpriteFrameByName|getSpriteFrame)\s*\(\s*$")
# Files the game writes itself rather than reads from the assets.
RUNTIME_FILES = {"playerdata.plist", "settings.plist"}
MAX_SHEET_SIDE = 2048


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (5, 6):
                raise ValueError("%s:%d: expected 5 fields (and 'painted')" % (path, number))
            name, kind, container, w, h = fields[:5]
            entries.append({"name": name, "kind": kind, "container": container, "w": int(w), "h": int(h)})
    return entries


class Checker:
    def __init__(self, manifest, resources):
        self.manifest = manifest
        self.resources = resources
        self.sd = os.path.join(resources, "SD")
        self.roots = [os.path.join(resources, d) for d in ("SD", "Data", "Sound")]
        self.problems = []
        self.frames = {}  # frame name -> (sheet plist name, frame dict)

    def fail(self, message):
        self.problems.append(message)

    def check_sheet(self, entry):
        path = os.path.join(self.sd, entry["name"])
        try:
            with open(path, "rb") as f:
                data = plistlib.load(f)
        except Exception as e:  # noqa: BLE001 - any parse failure is the finding
            self.fail("sheet %s does not parse: %s" % (entry["name"], e))
            return
        meta, frames = data.get("metadata", {}), data.get("frames")
        if not isinstance(frames, dict):
            self.fail("sheet %s has no frames dictionary" % entry["name"])
            return
        texture = meta.get("realTextureFileName") or meta.get("textureFileName") or ""
        if texture != entry["container"]:
            self.fail("sheet %s names texture %r, expected %r" % (entry["name"], texture, entry["container"]))
        size = image_size(os.path.join(self.sd, texture)) if texture else None
        if size is None:
            self.fail("sheet %s: texture %s missing or not a PNG or WebP" % (entry["name"], texture))
            return
        if numbers(meta.get("size", "")) != [float(size[0]), float(size[1])]:
            self.fail("sheet %s: metadata size %s differs from the PNG's %dx%d" % (entry["name"], meta.get("size"), *size))
        if max(size) > MAX_SHEET_SIDE:
            self.fail("sheet %s is %dx%d, above %d" % (entry["name"], size[0], size[1], MAX_SHEET_SIDE))
        for name, fd in frames.items():
            if name in self.frames:
                self.fail("frame %s is in both %s and %s" % (name, self.frames[name][0], entry["name"]))
            self.frames[name] = (entry["name"], fd)
            rect = numbers(fd.get("frame", fd.get("textureRect", "")))
            src = numbers(fd.get("sourceSize", fd.get("spriteSourceSize", "")))
            color = numbers(fd.get("sourceColorRect", "{{0,0},{0,0}}"))
            offset = numbers(fd.get("offset", fd.get("spriteOffset", "{0,0}")))
            if len(rect) != 4 or len(src) != 2 or len(color) != 4 or len(offset) != 2:
                self.fail("frame %s in %s has malformed geometry" % (name, entry["name"]))
                continue
            x, y, w, h = rect
            rotated = fd.get("rotated", fd.get("textureRotated", False))
            aw, ah = (h, w) if rotated else (w, h)
            if x < 0 or y < 0 or x + aw > size[0] or y + ah > size[1]:
                self.fail("frame %s lies outside %s" % (name, texture))
            cx, cy, cw, ch = color
            if cx < 0 or cy < 0 or cx + cw > src[0] or cy + ch > src[1] or (cw, ch) != (w, h):
                self.fail("frame %s: trimmed rect %s does not fit its source size" % (name, color))
            expect = (cx + cw / 2 - src[0] / 2, src[1] / 2 - (cy + ch / 2))
            if abs(expect[0] - offset[0]) > 0.01 or abs(expect[1] - offset[1]) > 0.01:
                self.fail("frame %s: offset %s, expected %s" % (name, offset, expect))

    def check_frames(self):
        for e in self.manifest:
            if e["kind"] != "frame":
                continue
            found = self.frames.get(e["name"])
            if not found:
                self.fail("frame %s is in no sheet" % e["name"])
                continue
            if found[0] != e["container"] + ".plist":
                self.fail("frame %s is in %s, the manifest says %s" % (e["name"], found[0], e["container"]))
            src = numbers(found[1].get("sourceSize", found[1].get("spriteSourceSize", "")))
            if src != [float(e["w"]), float(e["h"])]:
                self.fail("frame %s is %s, the manifest says %dx%d" % (e["name"], src, e["w"], e["h"]))

    def check_image(self, e):
        size = image_size(os.path.join(self.sd, e["name"]))
        if size is None:
            self.fail("image %s missing or not a PNG or WebP" % e["name"])
        elif e["w"] and size != (e["w"], e["h"]):
            self.fail("image %s is %dx%d, the manifest says %dx%d" % (e["name"], *size, e["w"], e["h"]))

    def check_particle(self, e):
        try:
            with open(os.path.join(self.sd, e["name"]), "rb") as f:
                d = plistlib.load(f)
        except Exception as ex:  # noqa: BLE001
            self.fail("particle %s does not parse: %s" % (e["name"], ex))
            return
        for key in ("emitterType", "maxParticles", "duration", "particleLifespan", "startParticleSize",
                    "blendFuncSource", "blendFuncDestination", "textureFileName"):
            if key not in d:
                self.fail("particle %s lacks %s" % (e["name"], key))
        if d.get("maxParticles", 0) <= 0 or d.get("particleLifespan", 0) <= 0:
            self.fail("particle %s emits nothing (maxParticles or particleLifespan not positive)" % e["name"])
        tex = d.get("textureFileName", "")
        if tex and image_size(os.path.join(self.sd, tex)) is None:
            self.fail("particle %s: texture %s missing" % (e["name"], tex))
        data = d.get("textureImageData")
        if data:
            try:
                png = gzip.decompress(base64.b64decode(data))
                if png[:8] != b"\x89PNG\r\n\x1a\n":
                    raise ValueError("not a PNG")
            except Exception as ex:  # noqa: BLE001
                self.fail("particle %s: embedded texture unreadable: %s" % (e["name"], ex))

    def check_font(self, e):
        path = os.path.join(self.sd, e["name"])
        try:
            with open(path, "rb") as f:
                magic = f.read(4)
        except OSError:
            self.fail("font %s missing" % e["name"])
            return
        if magic not in (b"\x00\x01\x00\x00", b"true", b"OTTO"):
            self.fail("font %s is not a TrueType/OpenType file" % e["name"])

    def check_fnt(self, e):
        path = os.path.join(self.sd, e["name"])
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except OSError:
            self.fail("bitmap font %s missing" % e["name"])
            return
        tags = {}
        chars = {}
        for line in lines:
            tag, _, rest = line.partition(" ")
            fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', rest))
            if tag == "char":
                chars[int(fields["id"])] = {k: int(v) for k, v in fields.items() if v.lstrip("-").isdigit()}
            else:
                tags.setdefault(tag, fields)
        page = tags.get("page", {}).get("file", "").strip('"')
        if page != e["container"]:
            self.fail("bitmap font %s names page %r, expected %r" % (e["name"], page, e["container"]))
        size = image_size(os.path.join(self.sd, page)) if page else None
        if size is None:
            self.fail("bitmap font %s: page %s missing" % (e["name"], page))
            return
        common = tags.get("common", {})
        if (int(common.get("scaleW", -1)), int(common.get("scaleH", -1))) != size:
            self.fail("bitmap font %s: scaleW/scaleH differ from the page" % e["name"])
        missing = [c for c in range(32, 127) if c not in chars]
        if missing:
            self.fail("bitmap font %s lacks characters %s" % (e["name"], "".join(map(chr, missing))))
        for cid, c in chars.items():
            if c["x"] < 0 or c["y"] < 0 or c["x"] + c["width"] > size[0] or c["y"] + c["height"] > size[1]:
                self.fail("bitmap font %s: glyph %d lies outside the page" % (e["name"], cid))

    def check_video(self, e):
        try:
            with open(os.path.join(self.sd, e["name"]), "rb") as f:
                head = f.read(12)
        except OSError:
            self.fail("video %s missing" % e["name"])
            return
        if head[4:8] != b"ftyp":
            self.fail("video %s is not an MP4 file" % e["name"])

    def run(self):
        by_kind = {}
        for e in self.manifest:
            by_kind.setdefault(e["kind"], []).append(e)
        for e in by_kind.get("sheet", []):
            self.check_sheet(e)
        self.check_frames()
        for e in by_kind.get("image", []):
            self.check_image(e)
        for e in by_kind.get("particle", []):
            self.check_particle(e)
        for e in by_kind.get("font", []):
            self.check_font(e)
        for e in by_kind.get("licence", []):
            if not os.path.isfile(os.path.join(self.sd, e["name"])):
                self.fail("licence %s missing beside the font" % e["name"])
        for e in by_kind.get("fnt", []):
            self.check_fnt(e)
        for e in by_kind.get("video", []):
            self.check_video(e)

    def known_names(self):
        names = set(self.frames)
        for root in self.roots:
            if os.path.isdir(root):
                for dirpath, _, files in os.walk(root):
                    for f in files:
                        names.add(os.path.relpath(os.path.join(dirpath, f), root))
        return names

    def check_code(self, code_dir):
        literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
        names = self.known_names()
        for dirpath, _, files in os.walk(code_dir):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as src:
                    for number, line in enumerate(src, 1):
                        for match in literal.finditer(line):
                            text = match.group(1)
                            if not text.endswith(ASSET_EXTENSIONS) or text in RUNTIME_FILES:
                                continue
                            where = "%s:%d" % (os.path.relpath(path, code_dir), number)
                            # An argument of a frame lookup must be a frame, not merely a file.
                            if FRAME_CALL.search(line[:match.start()]):
                                frames = set(self.frames) | {n for n in RUNTIME_FRAMES if n in names}
                                self.check_code_name(text, frames, where, "frame")
                            else:
                                self.check_code_name(text, names, where, "sheet or file")

    def check_code_name(self, text, names, where, what):
        if text.startswith(ANDROID_ASSET):
            if not os.path.isfile(os.path.join(self.resources, text[len(ANDROID_ASSET):])):
                self.fail("%s: the code opens %r, which is not under the asset root" % (where, text))
            return
        if "%" not in text:
            if text not in names:
                self.fail("%s: the code asks for %r, which no %s provides" % (where, text, what))
            return
        pattern = ""
        for piece in re.split(r"(%0?\d*d|%s)", text):
            width = re.fullmatch(r"%(0?)(\d*)d", piece)
            if width:
                digits = width.group(2)
                pattern += "[0-9]{%s}" % digits if width.group(1) else "-?[0-9]{1,%s}" % (digits or "9")
            elif piece == "%s":
                pattern += ".+"
            else:
                pattern += re.escape(piece)
        regex = re.compile("^" + pattern + "$")
        if not any(regex.match(n) for n in names):
            self.fail("%s: the code's pattern %r matches no %s" % (where, text, what))


# --- self test ---------------------------------------------------------------------------------

def write_png(path, w, h):
    raw = b"".join(b"\x00" + b"\x00\x00\x00\x00" * w for _ in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def build_fixture(root, fault):
    sd = os.path.join(root, "SD")
    os.makedirs(sd)
    manifest = [
        "sheet.plist\tsheet\tsheet.png\t0\t0",
        "tile_0.png\tframe\tsheet\t126\t108",
        "tile_1.png\tframe\tsheet\t126\t108",
        "bg.png\timage\t-\t32\t16",
    ]
    frames = {
        "tile_0.png": {"frame": "{{2,2},{100,90}}", "offset": "{0,1}", "rotated": False,
                       "sourceColorRect": "{{13,8},{100,90}}", "sourceSize": "{126,108}"},
        "tile_1.png": {"frame": "{{104,2},{126,108}}", "offset": "{0,0}", "rotated": False,
                       "sourceColorRect": "{{0,0},{126,108}}", "sourceSize": "{126,108}"},
    }
    code = 'auto s = Sprite::createWithSpriteFrameName("tile_%1d.png");\nauto b = Sprite::create("bg.png");\n'
    if fault == "missing frame":
        del frames["tile_1.png"]
    elif fault == "wrong source size":
        frames["tile_0.png"]["sourceSize"] = "{120,108}"
        frames["tile_0.png"]["offset"] = "{3,1}"
    elif fault == "bad offset":
        frames["tile_0.png"]["offset"] = "{5,5}"
    elif fault == "frame outside texture":
        frames["tile_1.png"]["frame"] = "{{200,2},{126,108}}"
    elif fault == "typo in code":
        code += 'auto c = Sprite::create("bgg.png");\n'
    elif fault == "file used as a frame":
        code += 'auto e = Sprite::createWithSpriteFrameName("bg.png");\n'
    elif fault == "asset root file missing":
        code += 'open("file:///android_asset/Sound/Master.bank");\n'
    elif fault == "pattern matches nothing":
        code += 'auto d = Sprite::createWithSpriteFrameName("glow_%1d%1d.png");\n'
    with open(os.path.join(sd, "sheet.plist"), "wb") as f:
        plistlib.dump({"frames": frames, "metadata": {"format": 2, "textureFileName": "sheet.png",
                                                      "realTextureFileName": "sheet.png", "size": "{256,128}"}}, f)
    write_png(os.path.join(sd, "sheet.png"), 256, 128)
    if fault == "wrong image size":
        write_png(os.path.join(sd, "bg.png"), 16, 16)
    elif fault != "missing image":
        write_png(os.path.join(sd, "bg.png"), 32, 16)
    if fault == "corrupt sheet":
        with open(os.path.join(sd, "sheet.plist"), "wb") as f:
            f.write(b"<plist><dict><key>frames</key></dict>")
    with open(os.path.join(root, "manifest.tsv"), "w") as f:
        f.write("\n".join(manifest) + "\n")
    os.makedirs(os.path.join(root, "Classes"))
    with open(os.path.join(root, "Classes", "Game.cpp"), "w") as f:
        f.write(code)


def self_test():
    faults = [None, "missing frame", "asset root file missing", "file used as a frame", "wrong source size", "bad offset", "frame outside texture", "typo in code",
              "pattern matches nothing", "wrong image size", "missing image", "corrupt sheet"]
    bad = 0
    for fault in faults:
        with tempfile.TemporaryDirectory() as root:
            build_fixture(root, fault)
            checker = Checker(read_manifest(os.path.join(root, "manifest.tsv")), root)
            checker.run()
            checker.check_code(os.path.join(root, "Classes"))
            caught = bool(checker.problems)
            if caught != (fault is not None):
                bad += 1
                print("self-test: fault %r %s: %s" % (fault, "missed" if fault else "false alarm", checker.problems))
    print("self-test: %d of %d fixtures behaved" % (len(faults) - bad, len(faults)))
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest")
    ap.add_argument("--resources")
    ap.add_argument("--code")
    ap.add_argument("--self-test", action="store_true")
    args = ap.parse_args()
    if args.self_test:
        return self_test()
    if not args.manifest or not args.resources:
        ap.error("--manifest and --resources are required")
    try:
        manifest = read_manifest(args.manifest)
    except (OSError, ValueError) as e:
        print("E/assets: cannot read the manifest: %s" % e)
        return 1
    checker = Checker(manifest, args.resources)
    checker.run()
    if args.code and os.path.isdir(args.code):
        checker.check_code(args.code)
    for p in checker.problems:
        print("E/assets: " + p)
    if not checker.problems:
        print("assets: %d manifest entries, %d frames in %d sheets: all present" % (
            len(checker.manifest), len(checker.frames), sum(1 for e in checker.manifest if e["kind"] == "sheet")))
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
