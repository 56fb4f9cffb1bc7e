#!/usr/bin/env python3
"""Lays out the browser build for serving: the assets in packs, every file that changes with the
build named after its contents, the page told what to fetch first, and the service worker told
what this build is made of.

  publish.py --stage DIR --resources DIR --screens FILE --out DIR

--stage      what the wasm build made (ruvanta.js, ruvanta.wasm) and the page's own files
             (index.html, *.js, manifest.webmanifest, icons, ruvanta-sw.js)
--resources  a desktop build's Resources folder (SD/ Data/ Sound/)
--screens    SCREEN<TAB>FILE lines, screens in the order a player meets them (ruvanta-screens)
--out        the folder to serve; emptied first

Packs, fetched in this order (a screen asked for early jumps the queue):
  start     what the logo page and the main menu open: their images and particle descriptions,
            every sheet's description, the level data, the intro video, the master and strings banks
            (which carry the title music and the buttons' knock), so "Tap to start" needs this alone
  common    the sample bank (every other sound), the fonts (a bitmap font rides with its page
            picture), the other particle descriptions and the pictures no screen lists, which the
            later screens open as they need them
  game, idols, options, credits
            the pictures each screen lists, in the first pack that needs them
A screen is ready when start, common and every pack holding one of its pictures are in.

A pack is the files laid end to end; the page knows where each lies. Names carry a hash of the
contents (pack-game.3f2a1b9c0d4e.bin), so no cache anywhere can hand out a stale copy under a new
build's name; the page (index.html), its manifest and the worker keep their names and say which
build they belong to.
"""
import argparse
import hashlib
import json
import os
import plistlib
import re
import shutil
import sys

LATER = ["game", "idols", "options", "credits"]
FIRST = ["logo", "menu"]
PICTURE = (".png", ".PNG", ".jpg", ".webp")
FONT = (".ttf", ".fnt")
SAMPLE_BANK = "Sound/MX_AND_SFX_MASTER_BANK.bank.samples"
# Read by people, never by the game.
SKIP = re.compile(r"(^|/)\.|\.LICENSE\.txt$|^SD/credits\.txt$")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def asset_files(resources):
    """Every file under the asset root, as its path relative to the root, sorted."""
    out = []
    for folder, _, files in os.walk(resources):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), resources).replace(os.sep, "/")
            if not SKIP.search(rel):
                out.append(rel)
    return sorted(out)


def read_screens(path):
    screens = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            parts = line.split("\t")
            if len(parts) != 2:
                raise SystemExit("%s:%d: expected SCREEN<TAB>IMAGE" % (path, number))
            screens.setdefault(parts[0], []).append(parts[1])
    for name in FIRST + LATER:
        if name not in screens:
            raise SystemExit("%s names no images for the %s screen" % (path, name))
    return screens


def is_particle(path):
    """A particle description: a property list with an emitter type."""
    if not path.endswith(".plist"):
        return False
    try:
        with open(path, "rb") as f:
            return "emitterType" in plistlib.load(f)
    except Exception:  # not a property list the game reads as one: left to the start pack
        return False


def font_page(path):
    """The page picture a bitmap font's description names (its first), or None."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            m = re.search(r'^page\b.*?\bfile="([^"]+)"', f.read(), re.M)
    except OSError:
        return None
    return m.group(1) if m else None


def plan_packs(files, screens, resources):
    """{pack: [file, ...]} in fetch order, and {screen: [pack, ...]}."""
    by_name = {}
    for f in files:
        if f.startswith("SD/"):
            by_name.setdefault(f[3:], f)
    packs = {name: [] for name in ["start", "common"] + LATER}
    placed = {}

    def place(path, pack):
        if path not in placed:
            placed[path] = pack
            packs[pack].append(path)

    for screen in FIRST:
        for image in screens[screen]:
            if image not in by_name:
                raise SystemExit("the %s screen opens %s, which is not in the resources" % (screen, image))
            place(by_name[image], "start")
    for screen in LATER:
        for image in screens[screen]:
            if image not in by_name:
                raise SystemExit("the %s screen draws %s, which is not in the resources" % (screen, image))
            place(by_name[image], screen)
    for f in files:
        page = font_page(os.path.join(resources, f)) if f.endswith(".fnt") else None
        if page and "SD/" + page in placed:
            # A bitmap font is of no use without its page picture: it travels in the same pack.
            place(f, placed["SD/" + page])
            continue
        later = f == SAMPLE_BANK or f.endswith(PICTURE + FONT) or is_particle(os.path.join(resources, f))
        place(f, "common" if later else "start")
    needs = {screen: ["start"] for screen in FIRST}
    for screen in LATER:
        held = {placed[by_name[i]] for i in screens[screen] if i in by_name}
        needs[screen] = [p for p in ["start", "common"] + LATER if p in held or p in ("start", "common")]
    return {k: v for k, v in packs.items() if v}, needs


def write_hashed(out, stem, ext, data):
    name = "%s.%s%s" % (stem, digest(data), ext)
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
    return name


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--stage", required=True)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--screens", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    files = asset_files(args.resources)
    screens = read_screens(args.screens)
    packs, needs = plan_packs(files, screens, args.resources)

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)

    manifest = {"packs": [], "screens": {}}
    for name, members in packs.items():
        blob, index = bytearray(), []
        for path in members:
            data = read(os.path.join(args.resources, path))
            index.append([path, len(blob), len(data)])
            blob += data
        url = write_hashed(args.out, "pack-" + name, ".bin", bytes(blob))
        manifest["packs"].append({"name": name, "url": url, "size": len(blob), "files": index})
    for screen, pack_names in needs.items():
        pictures = [n for n in screens[screen] if n.endswith(PICTURE)]
        manifest["screens"][screen] = {"packs": pack_names, "images": pictures}

    # The wasm build's two files; the worker and the page find them by these names.
    wasm = read(os.path.join(args.stage, "ruvanta.wasm"))
    manifest["wasm"] = write_hashed(args.out, "ruvanta", ".wasm", wasm)
    manifest["wasmSize"] = len(wasm)
    manifest["js"] = write_hashed(args.out, "ruvanta", ".js", read(os.path.join(args.stage, "ruvanta.js")))

    # The page's scripts (all but the worker), each under a hashed name the page is rewritten to use.
    page = read(os.path.join(args.stage, "index.html")).decode("utf-8")
    scripts = {}
    for name in sorted(os.listdir(args.stage)):
        if name.endswith(".js") and name not in ("ruvanta.js", "ruvanta-sw.js"):
            scripts[name] = write_hashed(args.out, name[:-3], ".js", read(os.path.join(args.stage, name)))
            page = page.replace('src="%s"' % name, 'src="%s"' % scripts[name])
    # Kept by name: the manifest, the icons and the other pages are asked for by name from outside
    # the page too.
    kept = [n for n in sorted(os.listdir(args.stage))
            if n.endswith((".png", ".webmanifest")) or (n.endswith(".html") and n != "index.html")]
    for name in kept:
        shutil.copyfile(os.path.join(args.stage, name), os.path.join(args.out, name))

    marker = "<!-- build -->"
    if marker not in page:
        raise SystemExit("index.html has no %s marker for the build's description" % marker)
    # The wasm, the first pack and the runtime start downloading with the page, not once its scripts
    # have run: on a slow link a round trip saved is a round trip earlier at "Tap to start".
    start_pack = [p["url"] for p in manifest["packs"] if p["name"] == "start"][0]
    preload = ''.join('<link rel="preload" href="%s" as="fetch" crossorigin>' % u for u in (manifest["wasm"], start_pack))
    preload += '<link rel="preload" href="%s" as="script">' % manifest["js"]
    page = page.replace(marker, preload + marker)
    # The build is everything it serves: the hashed names stand for their files, the rest by content.
    parts = [manifest["wasm"], manifest["js"]] + [p["url"] for p in manifest["packs"]] + sorted(scripts.values())
    parts += ["%s %s" % (n, digest(read(os.path.join(args.out, n)))) for n in kept]
    parts += [digest(page.encode("utf-8")), digest(read(os.path.join(args.stage, "ruvanta-sw.js")))]
    build = digest("\n".join(parts).encode("utf-8"))
    manifest["build"] = build
    page = page.replace(marker, '<script id="ruvanta-build" type="application/json">%s</script>' %
                        json.dumps(manifest, separators=(",", ":")))
    with open(os.path.join(args.out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)

    # The worker: what to store before the page may rely on it (the page and what it shows before
    # "Tap to start"), then the rest in the order the page fetches it. The big icon and the
    # licences page are stored by a new build, and otherwise once something asks for them.
    on_page = [n for n in kept if n.endswith((".png", ".webmanifest")) and
               ('src="%s"' % n in page or 'href="%s"' % n in page or 'url(%s)' % n in page)]
    first = ["./", "index.html"] + sorted(scripts.values()) + [manifest["js"], manifest["wasm"]] + \
        [p["url"] for p in manifest["packs"] if p["name"] == "start"] + on_page
    later = [p["url"] for p in manifest["packs"] if p["name"] != "start"] + [n for n in kept if n not in on_page]
    worker = read(os.path.join(args.stage, "ruvanta-sw.js")).decode("utf-8")
    for key, value in (("BUILD", json.dumps(build)), ("FIRST", json.dumps(first)), ("LATER", json.dumps(later))):
        token = "@%s@" % key
        if token not in worker:
            raise SystemExit("ruvanta-sw.js has no %s" % token)
        worker = worker.replace(token, value)
    with open(os.path.join(args.out, "ruvanta-sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    sizes = ", ".join("%s %.2f MB" % (p["name"], p["size"] / 1e6) for p in manifest["packs"])
    print("publish: build %s in %s: wasm %.2f MB; packs %s" % (build, args.out, len(wasm) / 1e6, sizes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
