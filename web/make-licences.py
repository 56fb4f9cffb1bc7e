#!/usr/bin/env python3
"""The page the cover's "Licences" link opens: the game's own licence, then every third-party
notice, as the desktop package carries them (LICENSE, THIRD-PARTY-NOTICES), in one HTML page.

usage: make-licences.py LICENSE THIRD-PARTY-NOTICES OUT.html
"""
import html
import sys


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        licence = f.read()
    with open(sys.argv[2], encoding="utf-8") as f:
        notices = f.read()
    page = """<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Ruvanta: licences</title>
<style>
  body { margin: 0; padding: 16px; background: #1d1712; color: #f0d890; font: 16px/1.4 sans-serif; }
  h1, h2 { font-weight: normal; }
  pre { white-space: pre-wrap; overflow-wrap: anywhere; font-size: 13px; color: #e8dcc0; }
</style>
</head>
<body>
<h1>Ruvanta: licences</h1>
<h2>The game</h2>
<pre>%s</pre>
<h2>The libraries and the font it contains</h2>
<pre>%s</pre>
</body>
</html>
""" % (html.escape(licence), html.escape(notices))
    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
