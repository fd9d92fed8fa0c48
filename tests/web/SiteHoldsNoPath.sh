#!/usr/bin/env bash
# The built page names no folder of the clone it was built in (the
# assertions' file names, the data package's name), so that every clone
# builds the same site:
#
#   SiteHoldsNoPath.sh SITE FOLDER   fails when a file of SITE holds FOLDER
#
# The single file, orvanel.html, holds the wasm and the shader file as
# base64, which a search of its text would not see through: each of its
# quoted base64 texts is searched decoded too.
set -euo pipefail
site=$1
folder=$2
files=("$site/index.html" "$site/page.js" "$site/PageTools.js" "$site/orvanel.js" "$site/orvanel.wasm" "$site/orvanel.data"
       "$site/orvanel.html")
for file in "${files[@]}"; do
    [ -f "$file" ] || { echo "$file is missing: build the page first (scripts/build-web.sh)"; exit 1; }
done
if grep -lF -- "$folder" "${files[@]}"; then
    echo "the files above hold $folder"
    exit 1
fi
# The base64 texts: a quoted run of at least 64 base64 characters, after a
# data URI's prefix or alone.
embedded=$(grep -oE "[\"'](data:[^,\"']*;base64,)?[A-Za-z0-9+/]{64,}={0,2}[\"']" "$site/orvanel.html" || true)
[ -n "$embedded" ] || { echo "$site/orvanel.html holds no base64 text: the search below would see nothing"; exit 1; }
decoded=$(mktemp)
trap 'rm -f "$decoded"' EXIT
count=0
while read -r quoted; do
    text=${quoted:1:-1}
    # A run that only looks like base64 (a text of the page's script) may
    # not decode whole: what decodes of it is searched all the same.
    printf '%s' "${text#*base64,}" | base64 -d > "$decoded" 2> /dev/null || true
    if grep -qF -- "$folder" "$decoded"; then
        echo "$site/orvanel.html holds $folder in a base64 text that starts ${text:0:40}"
        exit 1
    fi
    count=$((count + 1))
done <<< "$embedded"
echo "no file of $site holds $folder (nor the $count base64 texts of orvanel.html, decoded)"
