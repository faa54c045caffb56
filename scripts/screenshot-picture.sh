#!/usr/bin/env bash
# Renders the SVG picture of an import in headless Chromium and saves a screenshot.
#
#   scripts/screenshot-picture.sh PICTURE.svg SCREENSHOT.png [SCALE]
#
# The page is sized to the picture (its width and height are in points; 96/72 CSS pixels a
# point) times SCALE (default 1.5). Chromium's messages go to SCREENSHOT.png.log; a picture that
# does not load as SVG makes Chromium show its error page, which that log then names.
# Exit status: 0 when the screenshot was written, 2 for bad arguments or no Chromium.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
  sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
svg=$1
png=$2
scale=${3:-1.5}
[[ -r "$svg" ]] || { echo "screenshot-picture: cannot read $svg" >&2; exit 2; }

browser=
for candidate in chromium chromium-browser google-chrome; do
  if command -v "$candidate" >/dev/null; then browser=$(command -v "$candidate"); break; fi
done
[[ -n "$browser" ]] || { echo "screenshot-picture: no chromium (Debian package chromium)" >&2; exit 2; }

# The picture's size from its root element: width="…pt" height="…pt".
size=$(head -c 4096 "$svg" | tr '\n' ' ' |
  sed -n 's/.*<svg[^>]* width="\([0-9.]*\)pt" height="\([0-9.]*\)pt".*/\1 \2/p')
read -r width height <<<"$size" || true
[[ -n "${width:-}" ]] || { echo "screenshot-picture: $svg has no width and height in points" >&2; exit 2; }
px() { awk -v v="$1" 'BEGIN { n = int(v * 96 / 72 + 0.999); if (n < 16) n = 16; if (n > 8192) n = 8192; print n }'; }
w=$(px "$width")
h=$(px "$height")

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
out=$(cd "$(dirname "$png")" && pwd)/$(basename "$png")
url="file://$(cd "$(dirname "$svg")" && pwd)/$(basename "$svg")"
# Root in a container has no sandbox to use; Chromium refuses to start as root without this.
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
"$browser" --headless --disable-gpu "${sandbox[@]}" --hide-scrollbars --user-data-dir="$profile" \
  --force-device-scale-factor="$scale" --window-size="$w,$h" --screenshot="$out" "$url" >"$out.log" 2>&1 || {
  cat "$out.log" >&2
  echo "screenshot-picture: chromium failed" >&2
  exit 1
}
[[ -s "$out" ]] || { cat "$out.log" >&2; echo "screenshot-picture: no screenshot written" >&2; exit 1; }
echo "screenshot-picture: $out (${w}x${h} CSS pixels, scale $scale)"
