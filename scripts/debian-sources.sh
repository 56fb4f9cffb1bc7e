# Sourced by the scripts that build C libraries from Debian's source packages (the browser's
# libraries, the desktop's static FFmpeg). Not a program of its own.
#
# The callers define `log` (a file collecting the tools' output) and `say` (one line to the user)
# before calling anything here. Builds land in ${XDG_CACHE_HOME:-~/.cache}/ruvanta/NAME-KEY, KEY
# hashing the versions, the compiler and the scripts, so that every worktree and CI share them.

debian_cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/ruvanta"

# One FFmpeg for every build that links it: the browser's and the desktop's must decode the
# intro alike.
debian_ffmpeg_source="ffmpeg=7:5.1.9-0+deb12u1"

# done_or_continue PREFIX [ARG]: with ARG --prefix, or when PREFIX holds a finished build, prints
# PREFIX and ends the calling script; otherwise returns, for the caller to build into PREFIX.
done_or_continue() {
  if [ "${2:-}" = "--prefix" ] || [ -f "$1/.complete" ]; then
    echo "$1"
    exit 0
  fi
}

# fetch_debian_sources DEST NAME=VERSION...: downloads the source packages (once, kept in the
# cache's sources/ so a failed build retries offline) and unpacks each into DEST.
fetch_debian_sources() {
  local dest=$1 sudo="" src_list=/etc/apt/sources.list.d/ruvanta-wasm-src.sources s name version
  shift
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  if [ ! -f "$src_list" ]; then
    say "adding a deb-src entry ($src_list)"
    $sudo tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -qq -o DPkg::Lock::Timeout=300 >>"$log" 2>&1
  fi
  command -v dpkg-source >/dev/null || $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=300 dpkg-dev >>"$log" 2>&1
  local downloads="$debian_cache_root/sources"
  mkdir -p "$downloads" "$dest"
  (
    cd "$downloads"
    if ! apt-get source --download-only -qq "$@" >>"$log" 2>&1; then
      $sudo apt-get update -qq -o DPkg::Lock::Timeout=300 >>"$log" 2>&1
      apt-get source --download-only -qq "$@" >>"$log" 2>&1
    fi
    cd "$dest"
    for s in "$@"; do
      name=${s%%=*} version=${s#*=}
      version=${version#*:}  # the epoch is not part of file names
      dpkg-source -x --no-check "$downloads/${name}_${version}.dsc" >>"$log" 2>&1
    done
  )
}

# debian_srcdir DEST NAME: the folder fetch_debian_sources unpacked NAME into.
debian_srcdir() { find "$1" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -1; }

# build_ffmpeg BUILD-DIR PREFIX JOBS CONFIGURE-COMMAND...: only what the intro needs
# (MP4 container, H.264 video, scaling to RGBA), static, installed into PREFIX. The command
# runs FFmpeg's configure (an emconfigure wrapper for the browser) and the arguments after it
# are the target's own options.
build_ffmpeg() {
  local build=$1 prefix=$2 jobs=$3
  shift 3
  mkdir -p "$build"
  (
    cd "$build"
    "$@" --prefix="$prefix" --enable-static --disable-shared --disable-programs --disable-doc \
      --disable-debug --disable-network --disable-autodetect \
      --disable-avdevice --disable-avfilter --disable-postproc --disable-swresample \
      --disable-everything --enable-demuxer=mov --enable-decoder=h264 --enable-parser=h264 \
      --enable-protocol=file --enable-swscale &&
      make -j"$jobs" && make install
  ) >>"$log" 2>&1
}
