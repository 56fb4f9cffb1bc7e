#!/usr/bin/env python3
"""THIRD-PARTY-NOTICES stays true to what the builds link and ship.

Every library on the desktop program's link line (its NEEDED entries, and the archives and -l
names of the link command CMake wrote) and every archive in the browser build's library folder
(the one its build folder was configured with, else the one scripts/build-wasm-libs.sh names) is
named by an entry's Libraries field; every font among the assets by an entry's Files field;
every Debian source package the library scripts build from appears with its exact version; and
the browser build's page carries the notices and links them from its cover.

usage: notices_test.py --notices FILE --binary PROGRAM --link-line LINK.TXT --build-dir DIR
                       --resources DIR --scripts DIR [--web-out DIR] [--web-build DIR]
       notices_test.py --self-test      (the checks find faults planted in small fixtures)
"""
import argparse
import glob
import html as markup
import os
import re
import shlex
import subprocess
import sys
import tempfile

FONT_EXTENSIONS = (".ttf", ".otf", ".fnt")


def parse_notices(text):
    """The entries, each a dict of its fields (Libraries and Files as sets of words)."""
    entries = []
    for block in re.split(r"^-{20,}\n(?=Component:)", text, flags=re.M)[1:]:
        fields, key = {}, None
        for line in block.strip("\n").split("\n"):
            if not line.strip():
                break
            m = re.match(r"^([A-Z][a-z]+):\s+(.*)$", line)
            if m:
                key = m.group(1)
                fields[key] = m.group(2)
            elif key and line.startswith(" "):
                fields[key] += " " + line.strip()
        for key in ("Libraries", "Files"):
            fields[key] = set(fields.get(key, "").split())
        entries.append(fields)
    return entries


def library_name(path):
    """libSDL2-2.0.so.0 -> SDL2, libpng16.a -> png16, -lm -> m, libstdc++.so.6 -> stdc++."""
    if path.startswith("-l"):
        return path[2:]
    name = os.path.basename(path)
    name = name[3:] if name.startswith("lib") else name
    name = re.sub(r"\.(so(\.\d+)*|a)$", "", name)
    return re.sub(r"-\d+(\.\d+)*$", "", name)


def needed(binary):
    out = subprocess.run(["readelf", "-d", binary], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def link_words(path, build_dir):
    """The words of a link command, with its @response files (relative to the build folder) read in."""
    with open(path) as f:
        words = shlex.split(f.read())
    out = []
    for w in words:
        if w.startswith("@"):
            out += link_words(os.path.join(build_dir, w[1:]), build_dir)
        else:
            out.append(w)
    return out


def link_line_libraries(link_txt, build_dir):
    """Libraries the link command names, leaving out our own archives of the build tree."""
    build_dir = os.path.realpath(build_dir)
    found = []
    for w in link_words(link_txt, build_dir):
        if w.startswith("-l"):
            found.append(w)
        elif re.search(r"\.(a|so(\.\d+)*)$", w) and not w.startswith("-"):
            full = os.path.realpath(os.path.join(build_dir, w))
            if not full.startswith(build_dir + os.sep):
                found.append(w)
    return found


def missing_libraries(entries, libraries, where):
    named = set().union(*(e["Libraries"] for e in entries))
    return ["%s: %s (%s) is named by no entry's Libraries field in THIRD-PARTY-NOTICES"
            % (where, library_name(l), l) for l in libraries if library_name(l) not in named]


def missing_fonts(entries, resources):
    named = set().union(*(e["Files"] for e in entries))
    fonts = sorted(os.path.basename(p) for p in glob.glob(os.path.join(resources, "**", "*"), recursive=True)
                   if p.endswith(FONT_EXTENSIONS))
    return ["the assets hold the font %s, which no entry's Files field names" % f for f in fonts if f not in named]


def missing_versions(text, versions_lines, where):
    """Each NAME=VERSION the library scripts built from must be named as its Debian source package."""
    problems = []
    flat = " ".join(text.split())
    for line in versions_lines:
        for pinned in line.split(";"):
            m = re.match(r"^\s*([a-z0-9][a-z0-9.+-]*)=(\S+)\s*$", pinned)
            if m and ("Debian source package %s %s" % m.groups()) not in flat:
                problems.append("%s builds from %s=%s, which THIRD-PARTY-NOTICES does not name as "
                                "\"Debian source package %s %s\"" % (where, m.group(1), m.group(2), *m.groups()))
    return problems


def script_prefix(scripts, name):
    out = subprocess.run([os.path.join(scripts, name), "--prefix"], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def cached(build_dir, name):
    """A value a build folder was configured with (its CMakeCache.txt), or None."""
    try:
        with open(os.path.join(build_dir or "", "CMakeCache.txt")) as f:
            m = re.search(r"^%s:[A-Z]+=(.+)$" % name, f.read(), flags=re.M)
    except OSError:
        return None
    return m.group(1).strip() if m and m.group(1).strip() else None


def check_web_page(entries, web_out, licence_text):
    problems = []
    page = os.path.join(web_out, "licences.html")
    if not os.path.isfile(page):
        return ["the browser build in %s has no licences.html" % web_out]
    with open(page, encoding="utf-8") as f:
        html = f.read()
    for e in entries:
        component = e["Component"].split(":")[0].split(" (")[0]
        if markup.escape(component) not in html:
            problems.append("licences.html lacks the entry %s" % component)
    copyright_line = next(l for l in licence_text.splitlines() if l.startswith("Copyright"))
    if markup.escape(copyright_line) not in html:
        problems.append("licences.html lacks the game's own licence (%s)" % copyright_line)
    with open(os.path.join(web_out, "index.html"), encoding="utf-8") as f:
        index = f.read()
    if not re.search(r'<a [^>]*href="licences\.html"[^>]*>Licences</a>', index):
        problems.append("index.html has no \"Licences\" link to licences.html")
    return problems


def run(args):
    with open(args.notices, encoding="utf-8") as f:
        text = f.read()
    entries = parse_notices(text)
    problems = []
    if len(entries) < 10 or not all("Component" in e and "Licence" in e for e in entries):
        problems.append("THIRD-PARTY-NOTICES: %d entries found, each needs Component and Licence" % len(entries))
    desktop = needed(args.binary) + link_line_libraries(args.link_line, args.build_dir)
    if not any(library_name(l) == "SDL2" for l in desktop):
        problems.append("the desktop link line was not read: no SDL2 among %s" % desktop)
    problems += missing_libraries(entries, desktop, "the desktop program's link line")
    problems += missing_fonts(entries, args.resources)

    ffmpeg = cached(args.build_dir, "RUVANTA_FFMPEG_PREFIX") or script_prefix(args.scripts, "build-ffmpeg-native.sh")
    if ffmpeg and os.path.isfile(os.path.join(ffmpeg, "VERSIONS")):
        with open(os.path.join(ffmpeg, "VERSIONS")) as f:
            problems += missing_versions(text, f.read().splitlines(), "scripts/build-ffmpeg-native.sh")

    wasm = cached(args.web_build, "RUVANTA_WASM_LIBS") or script_prefix(args.scripts, "build-wasm-libs.sh")
    wasm_built = bool(wasm) and os.path.isfile(os.path.join(wasm, ".complete"))
    web_built = args.web_out and bool(glob.glob(os.path.join(args.web_out, "ruvanta.*.wasm")))
    if wasm_built:
        archives = sorted(glob.glob(os.path.join(wasm, "lib", "*.a")))
        problems += missing_libraries(entries, archives, "the browser's library folder")
        with open(os.path.join(wasm, "VERSIONS")) as f:
            problems += missing_versions(text, f.read().splitlines(), "scripts/build-wasm-libs.sh")
    elif web_built:
        problems.append("build/web exists but the browser's library folder %s does not" % wasm)
    else:
        print("note: no browser build here; its library folder was not checked")
    if web_built:
        web_link = os.path.join(args.web_build or "", "CMakeFiles", "ruvanta.dir", "link.txt")
        if args.web_build and os.path.isfile(web_link):
            problems += missing_libraries(entries, link_line_libraries(web_link, args.web_build),
                                          "the browser build's link line")
        with open(os.path.join(os.path.dirname(args.notices), "LICENSE"), encoding="utf-8") as f:
            problems += check_web_page(entries, args.web_out, f.read())

    for p in problems:
        print("FAIL:", p)
    if not problems:
        print("ok: %d entries name every library of %d on the desktop link line%s" % (
            len(entries), len(desktop), " and in the browser's library folder" if wasm_built else ""))
    return 1 if problems else 0


NOTICES = """intro
----------------------------------------------------------------------------------------------------
Component:  SDL2
Version:    2.26.5
Source:     Debian source package libsdl2 2.26.5+dfsg-1
Libraries:  SDL2 SDL2main
Licence:    Zlib

text
----------------------------------------------------------------------------------------------------
Component:  FFmpeg
Source:     Debian source package ffmpeg 7:5.1.9-0+deb12u1
Libraries:  avformat avcodec
            swscale avutil
Licence:    LGPL-2.1-or-later

text
----------------------------------------------------------------------------------------------------
Component:  A font
Files:      Adventure.ttf
Licence:    OFL-1.1
"""


def self_test():
    entries = parse_notices(NOTICES)
    failures = []

    def expect(cond, what):
        if not cond:
            failures.append(what)

    expect(len(entries) == 3 and entries[1]["Libraries"] == {"avformat", "avcodec", "swscale", "avutil"},
           "a Libraries field continued on the next line is read whole: %s" % entries)
    names = {"libSDL2-2.0.so.0": "SDL2", "libSDL2_image-2.0.so.0": "SDL2_image", "libpng16.a": "png16",
             "/x/libavformat.a": "avformat", "-lm": "m", "libstdc++.so.6": "stdc++", "libz.so": "z",
             "libtinyxml2.so.9.0.0": "tinyxml2", "libwebp.so.7": "webp"}
    for path, name in names.items():
        expect(library_name(path) == name, "%s is the library %s, not %s" % (path, name, library_name(path)))
    expect(not missing_libraries(entries, ["libSDL2-2.0.so.0", "/c/lib/libavutil.a"], "x"), "known libraries pass")
    planted = missing_libraries(entries, ["libSDL2-2.0.so.0", "libwebp.so.7", "/c/lib/libsharpyuv.a"], "x")
    expect(len(planted) == 2 and "webp" in planted[0] and "sharpyuv" in planted[1],
           "a new library without an entry fails: %s" % planted)
    with tempfile.TemporaryDirectory() as d:
        os.makedirs(os.path.join(d, "SD"))
        for name in ("Adventure.ttf", "Other.otf", "picture.png"):
            open(os.path.join(d, "SD", name), "w").close()
        fonts = missing_fonts(entries, d)
        expect(len(fonts) == 1 and "Other.otf" in fonts[0], "a font without an entry fails: %s" % fonts)
        with open(os.path.join(d, "link.txt"), "w") as f:
            f.write("/usr/bin/c++ -O2 main.o -o ruvanta libruvanta_game.a %s/libown.a /usr/lib/libSDL2.so "
                    "@libs.rsp -lm -latomic -Wl,-z,relro\n" % d)
        with open(os.path.join(d, "libs.rsp"), "w") as f:
            f.write("/cache/lib/libavformat.a -lidbfs.js\n")
        linked = link_line_libraries(os.path.join(d, "link.txt"), d)
        expect(linked == ["/usr/lib/libSDL2.so", "/cache/lib/libavformat.a", "-lidbfs.js", "-lm", "-latomic"],
               "the link line's libraries, response files read, without the build tree's own archives: %s"
               % linked)
    versions = missing_versions(NOTICES, ["libsdl2=2.26.5+dfsg-1", "ffmpeg=7:5.1.9-0+deb12u1; cc 12",
                                          "libsdl2=2.26.5+dfsg-2", "zlib=1:1.2.13.dfsg-1"], "x")
    expect(len(versions) == 2 and "2.26.5+dfsg-2" in versions[0] and "zlib" in versions[1],
           "a source package or version the notices do not name fails: %s" % versions)
    for f in failures:
        print("FAIL:", f)
    print("self-test: %s" % ("%d failed" % len(failures) if failures else "every planted fault found"))
    return 1 if failures else 0


def main():
    if "--self-test" in sys.argv:
        return self_test()
    ap = argparse.ArgumentParser()
    for name in ("--notices", "--binary", "--link-line", "--build-dir", "--resources", "--scripts"):
        ap.add_argument(name, required=True)
    ap.add_argument("--web-out")
    ap.add_argument("--web-build")
    return run(ap.parse_args())


if __name__ == "__main__":
    sys.exit(main())
