#!/bin/sh
# Writes the package's machine-readable copyright file from the project's LICENSE: the header
# paragraphs, then the licence text as the format wants it (each line indented by one space,
# an empty line as " .").
#   make_copyright.sh LICENSE OUT
set -eu
license=$1
out=$2
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: oberin-dsp"
    echo
    echo "Files: *"
    echo "Copyright: 2026 The Oberin DSP developers"
    echo "License: MIT"
    echo
    echo "License: MIT"
    # The licence's text from its first paragraph after the copyright line.
    sed -n '/^Permission is hereby granted/,$p' "$license" | sed -e 's/^$/./' -e 's/^/ /'
} >"$out.tmp"
mv "$out.tmp" "$out"
