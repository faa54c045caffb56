#!/usr/bin/env bash
# Pictures of the real options sheet and dialogs: builds vellicor-options-shot.exe with MinGW-w64,
# runs it under Wine on a virtual X display (xvfb-run) and captures its window as PNG, in English
# and in Japanese.
#
#   scripts/screenshot-options.sh [OUT_DIR [SHOT...]]
#
# Writes OUT_DIR/options-NAME-en.png and OUT_DIR/options-NAME-ja.png for every shot of the list
# below (default OUT_DIR: docs), or only for the SHOTs named (for example "other"). Installs what
# it needs from Debian when missing (run as root): xvfb and xauth for the display, x11-apps for
# xwd, netpbm to cut the window out of the capture and turn it into PNG, fonts-ipafont-gothic for
# the Japanese texts. Wine runs in a fresh prefix that is removed afterwards. Not part of CI,
# which stays headless.
#
# The language is Wine's user UI language, set by LC_ALL=ja_JP.UTF-8 for the Japanese pictures,
# so the backend chooses the Japanese templates, menus and strings as it would for a Japanese user.
#
# Environment: VELLICOR_MINGW_BUILD_DIR (default build/mingw), VELLICOR_JOBS (default 2).
set -euo pipefail

# What is pictured, one line each: NAME, then "page INDEX" (a page of the sheet by its index) or
# "dialog NUMBER" (a dialog by its template's resource number).
shots=(
  "layer-color page 0"
  "scale page 1"
  "object-font-map page 2"
  "other page 3"
  "table-size dialog 217"
  "font-size-map dialog 218"
)

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs}
shift || true
build=${VELLICOR_MINGW_BUILD_DIR:-$root/build/mingw}
jobs=${VELLICOR_JOBS:-2}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

if [[ $# -gt 0 ]]; then
  chosen=()
  for want in "$@"; do
    found=
    for shot in "${shots[@]}"; do
      [[ ${shot%% *} == "$want" ]] && chosen+=("$shot") && found=1
    done
    [[ -n $found ]] || { echo "screenshot-options: no shot named $want" >&2; exit 2; }
  done
  shots=("${chosen[@]}")
fi

need=()
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
command -v xwd >/dev/null || need+=(x11-apps)
command -v xwdtopnm >/dev/null || need+=(netpbm)
fc-list 2>/dev/null | grep -qi 'IPAGothic' || need+=(fonts-ipafont-gothic)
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

# The session on the virtual display: boot the prefix, then for each shot and language start the
# window, wait for the rectangle it reports, and cut that rectangle out of the screen.
cat >"$WINEPREFIX/shoot.sh" <<'EOS'
set -euo pipefail
wine=$1 wineserver=$2 exe=$3 out=$4
shift 4
WINEDLLOVERRIDES="mscoree=;mshtml=" timeout 300 "$wine" wineboot >"$WINEPREFIX/boot.log" 2>&1 || true
timeout 120 "$wineserver" -w || true
# No window manager runs on the display: Wine draws the caption and the frame itself.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
for language in en ja; do
  locale=C.UTF-8
  if [[ $language == ja ]]; then
    locale=ja_JP.UTF-8
    # The Japanese UI font of the pages, and the frame's, from the IPA fonts. (Wine draws the
    # captions of the undecorated windows in a font these do not reach: Japanese captions show boxes.)
    fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
    for face in 'MS UI Gothic' 'MS Shell Dlg' 'MS Shell Dlg 2'; do
      "$wine" reg add "$fonts" /v "$face" /d IPAGothic /f >/dev/null 2>&1 || true
    done
  fi
  for shot in "$@"; do
    read -r name kind which <<<"$shot"
    rect="$WINEPREFIX/rect.txt"
    rm -f "$rect"
    LC_ALL=$locale "$wine" "$exe" "$kind" "$which" 20 'Z:'"${rect//\//\\}" &
    pid=$!
    for _ in $(seq 1 60); do
      [[ -s "$rect" ]] && break
      sleep 0.5
    done
    [[ -s "$rect" ]] || { echo "screenshot-options: $name did not come up" >&2; exit 1; }
    sleep 2  # let the window finish painting
    read -r left top width height <"$rect"
    xwd -root -silent >"$WINEPREFIX/shot.xwd"
    xwdtopnm "$WINEPREFIX/shot.xwd" 2>/dev/null | pnmcut -left "$left" -top "$top" -width "$width" -height "$height" |
      pnmtopng >"$out/options-$name-$language.png"
    echo "wrote $out/options-$name-$language.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
done
EOS
xvfb-run -a -s "-screen 0 1024x768x24" bash "$WINEPREFIX/shoot.sh" "$wine" "$wineserver" "$exe" "$out" "${shots[@]}"
