#!/usr/bin/env bash
# Lighthouse's mobile audit of the browser build (a measurement, not part of make test): serves
# WEB_DIR (default build/web) with scripts/serve-web.py on a free port, runs Lighthouse from npm
# (installed into ~/.cache/ruvanta/node by scripts/install-web-deps.sh --lighthouse) in Debian's
# chromium, headless, and prints each category's score; the whole report goes to OUT (default
# WEB_DIR/../lighthouse), as HTML and JSON.
#   bench/web/lighthouse.sh [WEB_DIR] [OUT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="${1:-$root/build/web}" out="${2:-$web/../lighthouse}"
[ -f "$web/index.html" ] || { echo "lighthouse: no page in $web: run make web first" >&2; exit 1; }
"$root/scripts/install-web-deps.sh" --lighthouse
node_dir="$("$root/scripts/install-web-deps.sh" --node-dir)"
mkdir -p "$out"
log=$(mktemp)
PORT=0 SERVE_WEB_QUIET=1 python3 "$root/scripts/serve-web.py" "$web" >"$log" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do grep -q "at http" "$log" && break; sleep 0.1; done
url=$(sed -n 's/.* at \(http[^ ]*\).*/\1/p' "$log")
[ -n "$url" ] || { echo "lighthouse: the server did not start" >&2; exit 1; }
CHROME_PATH=/usr/bin/chromium "$node_dir/node_modules/.bin/lighthouse" "$url" --quiet \
  --chrome-flags="--headless=new --no-sandbox" --output=json --output=html --output-path="$out/report"
python3 - "$out/report.report.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
print("Lighthouse %s, %s, %s" % (report["lighthouseVersion"], report["configSettings"]["formFactor"], report["finalDisplayedUrl"]))
for cat in report["categories"].values():
    print("  %-15s %.2f" % (cat["title"], cat["score"]))
    for ref in cat["auditRefs"]:
        audit = report["audits"][ref["id"]]
        if ref["weight"] > 0 and audit.get("score") is not None and audit["score"] < 1:
            print("      %.2f  %s" % (audit["score"], audit["title"]))
PY
