#!/bin/sh
# Render every icon in this folder to a contact sheet PNG for a visual check.
# Each tile shows the icon at 24 px, at 16 px and a 3x enlargement of the
# 24 px rendering (pixels kept sharp), with the key name underneath.
# app.svg is shown separately at 48 px and 128 px.
#
# Usage: render_sheet.sh [output.png]      (default: /tmp/pomuro-icons.png)
# Needs: rsvg-convert (librsvg2-bin) and montage/convert (imagemagick).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-/tmp/pomuro-icons.png}
work=$(mktemp -d /tmp/pomuro-icons.XXXXXX)
trap 'rm -rf "$work"' EXIT

bg="#f0f0f0"
tiles=""
for svg in "$here"/*.svg; do
    key=$(basename "$svg" .svg)
    [ "$key" = app ] && continue
    rsvg-convert -w 24 -h 24 "$svg" -o "$work/$key-24.png"
    rsvg-convert -w 16 -h 16 "$svg" -o "$work/$key-16.png"
    convert "$work/$key-24.png" -filter point -resize 300% "$work/$key-72.png"
    convert -background "$bg" -gravity center \
        \( "$work/$key-24.png" "$work/$key-16.png" "$work/$key-72.png" \
           -bordercolor "$bg" -border 3 +append \) \
        -font DejaVu-Sans -pointsize 11 label:"$key" -append \
        "$work/tile-$key.png"
    tiles="$tiles $work/tile-$key.png"
done

# shellcheck disable=SC2086
montage $tiles -background "$bg" -geometry +8+8 -tile 10x "$work/icons.png"

if [ -f "$here/app.svg" ]; then
    rsvg-convert -w 16 -h 16 "$here/app.svg" -o "$work/app-16.png"
    rsvg-convert -w 48 -h 48 "$here/app.svg" -o "$work/app-48.png"
    rsvg-convert -w 128 -h 128 "$here/app.svg" -o "$work/app-128.png"
    montage -background "$bg" -font DejaVu-Sans -pointsize 11 \
        -label "app 16" "$work/app-16.png" \
        -label "app 48" "$work/app-48.png" \
        -label "app 128" "$work/app-128.png" \
        -geometry +12+8 -tile 3x "$work/app.png"
    convert -background "$bg" "$work/icons.png" "$work/app.png" \
        -gravity west -append "$out"
else
    cp "$work/icons.png" "$out"
fi
echo "$out"
