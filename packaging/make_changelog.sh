#!/bin/sh
# Writes the package's changelog from the release notes in the AppStream metadata: one entry for
# the release, each item of its notes a "*" line wrapped to 78 columns, signed by the
# maintainer on the release's date.
#   make_changelog.sh METAINFO MAINTAINER OUT
set -eu
metainfo=$1
maintainer=$2
out=$3
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
date=$(sed -n 's/.*<release [^>]*date="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ -n "$version" ] && [ -n "$date" ] || { echo "no release in $metainfo" >&2; exit 1; }
{
    echo "oberin-dsp ($version) unstable; urgency=medium"
    echo
    # The release's items, each joined onto one line, then wrapped.
    sed -n '/<release /,/<\/release>/p' "$metainfo" |
        tr '\n' ' ' |
        sed -e 's/<li>/\n<li>/g' -e 's/<\/li>/<\/li>\n/g' |
        sed -n 's/^<li>\(.*\)<\/li>$/\1/p' |
        sed -e 's/  */ /g' -e 's/^ //' -e 's/ $//' |
        while IFS= read -r item; do
            printf '%s\n' "$item" | fold -s -w 74 | sed -e 's/ *$//' -e '1s/^/  * /' -e '1!s/^/    /'
        done
    echo
    echo " -- $maintainer  $(LC_ALL=C date -u -d "$date 12:00" '+%a, %d %b %Y %H:%M:%S +0000')"
} >"$out.tmp"
mv "$out.tmp" "$out"
