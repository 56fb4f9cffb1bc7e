#!/usr/bin/env python3
"""The game as it is passed on: the Debian package CPack makes from this build, checked by the
field's own tools, unpacked into a throwaway root and played from there with the source and
build trees hidden; and `cmake --install` into a prefix lays out the same files.

  the package     named ruvanta_VERSION_ARCH.deb, its Version the project's, Depends read from
                  the program, every file root's; lintian finds no error and no warning (the
                  package's own overrides say why its static FFmpeg is none)
  the files       desktop-file-validate on the desktop entry, appstreamcli validate on the
                  metainfo and validate-tree on the whole tree (metainfo, desktop entry and icons
                  together), every hicolor icon at its size, the man page without a groff warning
                  and naming every option of --help, the copyright file and the notices in the
                  doc folder
  the run         in a mount namespace where the source tree, the build tree and the asset folder
                  the program was built for are empty folders: --version, then two boards of
                  headless autoplay on a fresh save folder, with no --assets, so that the assets
                  can only come from the unpacked tree
  the prefix      `cmake --install --prefix` gives the same files under the prefix, and its
                  desktop entry starts the program installed there
  the screenshots every one the metainfo names under the homepage is in the browser build's
                  folder (published there), when that is built

usage: install_test.py BUILD_DIR SOURCE_DIR INSTALL_PREFIX VERSION APP_ID [WEB_OUT]
Exit 77 (skipped) with one line when a tool is missing or no mount namespace can be made.
"""
import gzip
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
TOOLS = ["cpack", "dpkg-deb", "lintian", "desktop-file-validate", "appstreamcli", "man", "unshare"]

failures = []


def expect(cond, what):
    print(("ok    " if cond else "FAIL  ") + what)
    if not cond:
        failures.append(what)
    return cond


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def tree(root):
    return sorted(os.path.relpath(os.path.join(d, f), root) for d, _, files in os.walk(root) for f in files)


def hidden(paths):
    """A command prefix running its command where each of paths is an empty folder, or None."""
    script = 'for p in "$@"; do [ "$p" = -- ] && break; mount -t tmpfs tmpfs "$p" || exit 99; shift; done; shift; ' \
             'exec "$@"'
    for unshare in (["unshare", "--mount"], ["unshare", "--map-root-user", "--mount"]):
        prefix = unshare + ["sh", "-c", script, "sh"] + paths + ["--"]
        probe = run(prefix + ["ls", paths[0]])
        if probe.returncode == 0 and probe.stdout.strip() == "":
            return prefix
    return None


def check_package(deb, version, work):
    fields = run(["dpkg-deb", "-f", deb, "Package", "Version", "Architecture", "Depends"]).stdout
    info = dict(re.findall(r"^(\w+): (.*)$", fields, flags=re.M))
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    expect(os.path.basename(deb) == "ruvanta_%s_%s.deb" % (version, arch), "the package is named "
           "ruvanta_%s_%s.deb: %s" % (version, arch, os.path.basename(deb)))
    expect(info.get("Version") == version, "its Version is the project's %s: %s" % (version, info.get("Version")))
    depends = info.get("Depends", "")
    expect("libsdl2-2.0-0" in depends and "libc6" in depends and "libavcodec" not in depends,
           "Depends comes from the program (SDL2, libc; FFmpeg is linked in): " + depends)
    contents = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    owners = {line.split()[1] for line in contents}
    expect(owners == {"root/root"}, "every file belongs to root: %s" % owners)
    lint = run(["lintian", "--fail-on", "error,warning", "--display-info", deb], cwd=work)
    print(lint.stdout.strip() or "(lintian: no tags)")
    expect(lint.returncode == 0, "lintian: no error and no warning (exit %d)%s" % (
        lint.returncode, ": " + lint.stderr.strip()[-500:] if lint.stderr.strip() else ""))


def check_files(root, prefix, app_id, game):
    share = os.path.join(root, prefix.lstrip("/"), "share")
    desktop = os.path.join(share, "applications", app_id + ".desktop")
    valid = run(["desktop-file-validate", desktop])
    expect(valid.returncode == 0 and not valid.stdout.strip(),
           "desktop-file-validate: " + (valid.stdout.strip() or "clean"))
    with open(desktop) as f:
        entry = f.read()
    expect("Exec=%s/games/ruvanta\n" % prefix in entry and "Icon=%s\n" % app_id in entry and
           "StartupWMClass=%s\n" % app_id in entry, "the entry starts %s/games/ruvanta, with the icon and the "
           "window class %s" % (prefix, app_id))
    metainfo = run(["appstreamcli", "validate", "--no-net", os.path.join(share, "metainfo", app_id + ".metainfo.xml")])
    expect(metainfo.returncode == 0, "appstreamcli validate: " + (metainfo.stdout.strip().splitlines() or ["?"])[-1])
    tree_check = run(["appstreamcli", "validate-tree", "--no-net", root])
    expect(tree_check.returncode == 0, "appstreamcli validate-tree: " + tree_check.stdout.strip().splitlines()[-1]
           if tree_check.stdout.strip() else "appstreamcli validate-tree: exit %d" % tree_check.returncode)
    sizes = sorted(int(d.split("x")[0]) for d in os.listdir(os.path.join(share, "icons", "hicolor")))
    expect(sizes == [16, 24, 32, 48, 64, 128, 256], "hicolor icons at the usual sizes: %s" % sizes)
    for size in sizes:
        icon = os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size), "apps", app_id + ".png")
        expect(png_size(icon) == (size, size), "the %d px icon is %s" % (size, png_size(icon)))
    man = os.path.join(share, "man", "man6", "ruvanta.6.gz")
    rendered = run(["man", "--warnings", "-l", man], env=dict(os.environ, MANWIDTH="80"))
    expect(rendered.returncode == 0 and not rendered.stderr.strip(), "the man page renders without a warning: "
           + rendered.stderr.strip()[:300])
    with gzip.open(man, "rt") as f:
        page = f.read().replace("\\-", "-")
    options = re.findall(r"^  (--[a-z-]+)", run([game, "--help"]).stdout, flags=re.M)
    absent = [o for o in options if o not in page]
    expect(len(options) > 10 and not absent, "the man page names every option of --help (%d), missing: %s"
           % (len(options), absent))
    doc = os.path.join(share, "doc", "ruvanta")
    with open(os.path.join(doc, "copyright")) as f:
        copyright_text = f.read()
    expect("the Ruvanta team" in copyright_text and "/usr/share/common-licenses/LGPL-2.1" in copyright_text,
           "the copyright file names the team and the LGPL of the FFmpeg it holds")
    expect(os.path.isfile(os.path.join(doc, "THIRD-PARTY-NOTICES")), "the notices are in " + doc)


def check_screenshots(root, app_id, web_out):
    with open(os.path.join(root, "usr", "share", "metainfo", app_id + ".metainfo.xml")) as f:
        metainfo = f.read()
    homepage = re.search(r'<url type="homepage">([^<]+)</url>', metainfo).group(1)
    images = re.findall(r"<image>([^<]+)</image>", metainfo)
    outside = [i for i in images if not i.startswith(homepage)]
    absent = [i for i in images if i.startswith(homepage) and not png_size(os.path.join(web_out, i[len(homepage):]))]
    expect(images and not outside and not absent, "the %d screenshots the metainfo names are in %s under the "
           "homepage's paths (outside it: %s, missing: %s)" % (len(images), web_out, outside, absent))


def check_run(root, prefix, version, hide, work):
    game = os.path.join(root, prefix.lstrip("/"), "games", "ruvanta")
    assets = os.path.join(root, prefix.lstrip("/"), "share", "games", "ruvanta")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    shown = run(hide + [game, "--version"], env=env)
    expect(shown.stdout == "ruvanta %s\n" % version, "--version from the unpacked tree: %r" % shown.stdout)
    saves = os.path.join(work, "saves")
    trace = os.path.join(work, "trace.txt")
    started = time.monotonic()
    play = run(hide + [game, "--headless", "--seed", "7", "--autoplay", "--boards", "2", "--writable-dir", saves,
                       "--trace", trace], env=env, timeout=300)
    print("autoplay of two boards from the unpacked tree: %.1f s" % (time.monotonic() - started))
    expect(play.returncode == 0 and "autoplay: 2 boards" in play.stderr,
           "two boards played (exit %d): %s" % (play.returncode, play.stderr.strip()[-300:]))
    with open(trace) as f:
        logs = [l.split(" ", 2)[2] for l in f.read().splitlines() if l.split(" ")[1:2] == ["log"]]
    missing = [l for l in logs if "not found" in l or "no asset folder" in l]
    expect(not missing, "every asset found, in the unpacked tree %s (nothing else is left): %s" % (assets, missing[:5]))
    with open(os.path.join(saves, "playerdata.plist"), "rb") as f:
        levels = plistlib.load(f).get("totalLevelsCompleted", 0)
    expect(levels >= 2, "the fresh save folder holds the two boards: totalLevelsCompleted %d" % levels)


def main():
    build, source, configured_prefix, version, app_id = sys.argv[1:6]
    web_out = sys.argv[6] if len(sys.argv) > 6 else None
    absent = [t for t in TOOLS if not shutil.which(t)]
    if absent:
        print("skipped: %s not installed (scripts/install-deps.sh)" % ", ".join(absent))
        return SKIP
    build, source = os.path.realpath(build), os.path.realpath(source)
    # The trees, and an installation the program's compiled-in folder may find (the package
    # installed on this machine, a `make install`).
    built_for = [p for p in (os.path.join(configured_prefix, "share", "games", "ruvanta"), "/usr/share/games/ruvanta")
                 if os.path.isdir(p)]
    hide = hidden([source] + ([] if build.startswith(source + os.sep) else [build]) + built_for)
    if hide is None:
        print("skipped: no mount namespace can be made here to hide the build tree (unshare)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="ruvanta-install-") as work:
        os.chmod(work, 0o755)  # lintian unpacks as another user when run as root
        started = time.monotonic()
        # gzip instead of the package's xz: a third of the time for the sanitizer build's program.
        pack = run(["cpack", "-G", "DEB", "-B", os.path.join(work, "cpack"), "--config",
                    os.path.join(build, "CPackConfig.cmake"), "-D", "CPACK_DEBIAN_COMPRESSION_TYPE=gzip"])
        debs = [os.path.join(work, "cpack", f) for f in os.listdir(os.path.join(work, "cpack")) if f.endswith(".deb")] \
            if pack.returncode == 0 else []
        if not expect(len(debs) == 1, "cpack made one package in %.1f s%s" % (
                time.monotonic() - started, "" if debs else ": " + (pack.stdout + pack.stderr)[-800:])):
            return 1
        check_package(debs[0], version, work)
        root = os.path.join(work, "root")
        subprocess.run(["dpkg", "-x", debs[0], root], check=True)
        game = os.path.join(root, "usr", "games", "ruvanta")
        check_files(root, "/usr", app_id, game)
        check_run(root, "/usr", version, hide, work)
        if web_out and os.path.isfile(os.path.join(web_out, "ruvanta.wasm")):
            check_screenshots(root, app_id, web_out)
        else:
            print("note: no browser build here; the metainfo's screenshots were not looked for")

        prefix = os.path.join(work, "prefix")
        installed = run(["cmake", "--install", build, "--prefix", prefix])
        expect(installed.returncode == 0, "cmake --install --prefix: " + installed.stderr.strip()[-300:])
        packaged = [p for p in tree(root) if p.startswith("usr/")]
        expect(tree(prefix) == [p[len("usr/"):] for p in packaged],
               "cmake --install lays out the package's files under the prefix: %s" % sorted(
                   set(tree(prefix)) ^ {p[len("usr/"):] for p in packaged}))
        with open(os.path.join(prefix, "share", "applications", app_id + ".desktop")) as f:
            expect("Exec=%s/games/ruvanta\n" % prefix in f.read(),
                   "its desktop entry starts the program under the prefix")
    print("install test: %s" % ("%d failed" % len(failures) if failures else "all passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
