#!/usr/bin/env bash
# Renders the app icon into the launcher sizes of Android's densities (needs librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
res=$here/../android/res
for d in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  mkdir -p "$res/mipmap-${d%%:*}"
  rsvg-convert -w "${d##*:}" -h "${d##*:}" "$here/air.norvel.pro.svg" -o "$res/mipmap-${d%%:*}/ic_launcher.png"
done
