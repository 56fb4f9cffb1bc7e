#!/usr/bin/env bash
# Installs the Debian packages named that are not installed yet; uses sudo when not root.
#   install-packages.sh PACKAGE...
set -euo pipefail
missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock (a second checkout building at the same time): wait for it.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get update -qq "${lock[@]}"
$sudo apt-get install -y -qq --no-install-recommends "${lock[@]}" "${missing[@]}"
