#!/usr/bin/env bash
# The built page names no folder of the clone it was built in (the
# assertions' file names, the data package's name), so that every clone
# builds the same site:
#
#   SiteHoldsNoPath.sh SITE FOLDER   fails when a file of SITE holds FOLDER
set -euo pipefail
site=$1
folder=$2
files=("$site/index.html" "$site/page.js" "$site/orvanel.js" "$site/orvanel.wasm" "$site/orvanel.data")
for file in "${files[@]}"; do
    [ -f "$file" ] || { echo "$file is missing: build the page first (scripts/build-web.sh)"; exit 1; }
done
if grep -lF -- "$folder" "${files[@]}"; then
    echo "the files above hold $folder"
    exit 1
fi
echo "no file of $site holds $folder"
