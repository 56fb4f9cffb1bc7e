#!/usr/bin/env bash
# `make deb`: the Debian package build/ruvanta_<version>_<arch>.deb.
#   build-deb.sh BUILD_DIR JOBS [CMAKE_ARGS...]
# BUILD_DIR is a build folder of its own, configured for /usr with the flags Debian builds its
# packages with (hardening included), so that the program's compiled-in asset folder is the
# package's and lintian finds what it expects; CPack packs what `cmake --install` installs, with
# the dependencies dpkg-shlibdeps reads from the program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=$1 jobs=$2
shift 2
cd "$root"
if ! command -v dpkg-buildflags >/dev/null; then
  echo "build-deb: dpkg-buildflags not found (run scripts/install-deps.sh)" >&2
  exit 1
fi
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
cmake --build "$build" -j"$jobs" --target ruvanta
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$PWD/packages")
debs=("$build"/packages/ruvanta_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "build-deb: CPack made no single package in $build/packages" >&2
  exit 1
fi
# One package in build/, so that `apt install ./build/*.deb` names exactly this one.
rm -f build/ruvanta_*.deb
mv "${debs[0]}" build/
echo "package: build/$(basename "${debs[0]}")"
