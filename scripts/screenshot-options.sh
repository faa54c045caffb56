#!/usr/bin/env bash
# Pictures of the real options sheet: builds vellicor-options-shot.exe with MinGW-w64, runs it
# under Wine on a virtual X display (xvfb-run) and captures the sheet's window as PNG.
#
#   scripts/screenshot-options.sh [OUT_DIR]
#
# Writes OUT_DIR/options-layer-color-en.png and OUT_DIR/options-other-en.png (default OUT_DIR:
# docs). Installs what it needs from Debian when missing (run as root): xvfb and xauth for the
# display, x11-apps for xwd, netpbm to turn the capture into PNG. Wine runs in a fresh prefix
# that is removed afterwards. Not part of CI, which stays headless.
#
# The Win32 backend builds the sheet's pages in English only, so there are no Japanese pictures.
#
# Environment: VELLICOR_MINGW_BUILD_DIR (default build/mingw), VELLICOR_JOBS (default 2).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs}
build=${VELLICOR_MINGW_BUILD_DIR:-$root/build/mingw}
jobs=${VELLICOR_JOBS:-2}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

need=()
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
command -v xwd >/dev/null || need+=(x11-apps)
command -v xwdtopnm >/dev/null || need+=(netpbm)
if [[ ${#need[@]} -gt 0 ]]; then
  apt-get install -y --no-install-recommends "${need[@]}"
fi
[[ -x "$wine" ]] || { echo "screenshot-options: no Wine (scripts/install-deps.sh windows)" >&2; exit 2; }

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake --preset mingw -B "$build"
fi
cmake --build "$build" -j"$jobs" --target vellicor-options-shot
exe="$build/platform/win32/vellicor-options-shot.exe"
mkdir -p "$out"
out=$(cd "$out" && pwd)

export WINEDEBUG=-all
export WINEARCH=win64
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vellicor-shot.XXXXXX")
export WINEPREFIX
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  timeout 30 "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

# The session on the virtual display: boot the prefix, then for each page start the sheet, wait
# for its window and capture it by its caption.
cat >"$WINEPREFIX/shoot.sh" <<'EOS'
set -euo pipefail
wine=$1 wineserver=$2 exe=$3 out=$4
WINEDLLOVERRIDES="mscoree=;mshtml=" timeout 300 "$wine" wineboot >"$WINEPREFIX/boot.log" 2>&1 || true
timeout 120 "$wineserver" -w || true
# No window manager runs on the display: Wine draws the caption and the frame itself.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
for shot in 0:layer-color 3:other; do
  page=${shot%%:*} name=${shot#*:}
  "$wine" "$exe" "$page" 20 &
  pid=$!
  for _ in $(seq 1 60); do
    xwd -name Options -silent >"$WINEPREFIX/shot.xwd" 2>/dev/null && break
    sleep 0.5
  done
  sleep 2  # let the page finish painting
  xwd -name Options -silent >"$WINEPREFIX/shot.xwd"
  xwdtopnm "$WINEPREFIX/shot.xwd" 2>/dev/null | pnmtopng >"$out/options-$name-en.png"
  echo "wrote $out/options-$name-en.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
EOS
xvfb-run -a -s "-screen 0 1024x768x24" bash "$WINEPREFIX/shoot.sh" "$wine" "$wineserver" "$exe" "$out"
