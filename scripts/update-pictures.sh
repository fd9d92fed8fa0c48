#!/usr/bin/env bash
# Redraws the pictures listed in docs/pictures.txt with orvanel-snapshot
# (built by make test) into docs/. Run it on a display or under xvfb-run -a
# when a change to the scene is meant to change them; and docs/web.png, the
# page, when the page is built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tool="$here/build/orvanel-snapshot"
[ -x "$tool" ] || { echo "update-pictures.sh: build it first (make test)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/lighting/DurEdodu.glsl" "$work/"
cd "$work"
grep -v '^#' "$here/docs/pictures.txt" | while read -r name frames size keys; do
    [ -n "$name" ] || continue
    args=(--frames "$frames" --size "$size" --out "$here/docs/$name.png")
    [ "$keys" = "-" ] || args+=(--keys "$keys")
    "$tool" "${args[@]}"
    echo "docs/$name.png"
done
# The lighting lab's panel over three lights, one of them a spot and one
# attenuated; not a reference of the rendering test.
"$tool" --panel --frames 5 --size 800x600 --set lights=3 --set shading=phong --set angle=5.5 \
    --set paused=on --set light2.spot=on --set light2.cutoff=40 --set light3.attenuated=on \
    --set light3.attenuation=0.2,0.1,0.02 --set halfway=on --out "$here/docs/lab.png"
echo docs/lab.png
# The probe on the red sphere, its arrows over the scene; not a reference either.
"$tool" --frames 3 --size 800x600 --set paused=on --set shading=phong --set angle=0.5 --set probe=520,270 \
    --out "$here/docs/probe.png" > /dev/null
echo docs/probe.png
# Gouraud beside Phong, as the first lesson shows them; not a reference either.
"$tool" --frames 3 --size 800x600 --preset gouraud-vs-phong --out "$here/docs/compare.png"
echo docs/compare.png
# The orbit camera turned off the top view; not a reference either.
"$tool" --frames 3 --size 800x600 --set paused=on --set shading=phong --set angle=0.8 --set camera=orbit \
    --set camera.yaw=25 --set camera.pitch=35 --out "$here/docs/orbit.png"
echo docs/orbit.png
# Each single shape on the floor, lit by the moving light where it stands
# at 0.6 rad; not references either.
for shape in plane cube cylinder torus sphere; do
    "$tool" --frames 3 --size 400x300 --set paused=on --set angle=0.6 --set shading=phong --set floor=on \
        --set shape="$shape" --out "$here/docs/shape-$shape.png"
    echo "docs/shape-$shape.png"
done
# The page as a visitor sees it, once it is built (scripts/build-web.sh).
if [ -f "$here/build-web/index.html" ]; then
    ORVANEL_SITE="$here/build-web" ORVANEL_WEB_MODULES="$here/web/node_modules" \
        node "$here/scripts/page-picture.mjs" "$here/docs/web.png"
    echo docs/web.png
fi
