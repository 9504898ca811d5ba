#!/bin/sh
# A program's manual page names the same commands and long options as its usage text, and
# the version it was built as.
#   man_page_matches_help.sh PROGRAM PAGE.1.gz VERSION
tool=$1
page=$2
version=$3
name=$(basename "$tool")
fail() {
    echo "FAIL: $*"
    exit 1
}

usage=$("$tool" --help) || fail "$name --help failed"
man=$(gzip -dc "$page") || fail "cannot read $page"
# The page as text: troff's escaped minus and font changes dropped.
text=$(printf '%s\n' "$man" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g')

# Commands: the usage lists them under "commands:", one per line; the page as the tagged
# paragraphs of its COMMANDS section (".TP" then ".B name ..." or ".BI name ...").
usage_commands=$(printf '%s\n' "$usage" | sed -n '/^commands:$/,$ s/^  \([a-z][a-z-]*\).*/\1/p' |
    sort)
page_commands=$(printf '%s\n' "$text" | awk '
    /^\.SH / { inside = ($2 == "COMMANDS") }
    inside && tagged && /^\.B/ { print $2 }
    { tagged = ($0 == ".TP") }' | sort)
# A program without commands has no COMMANDS section either (both lists are empty).
printf '%s\n' "$usage" | grep -q '^commands:$' && [ -z "$usage_commands" ] &&
    fail "no commands found in the usage text"
[ "$usage_commands" = "$page_commands" ] ||
    fail "commands differ: usage has [$(echo $usage_commands)], the page [$(echo $page_commands)]"

# Long options anywhere in either text ("--" alone is the chain separator, not an option).
options() { grep -o -e '--[a-z][a-z-]*' | sort -u; }
usage_options=$(printf '%s\n' "$usage" | options)
page_options=$(printf '%s\n' "$text" | options)
[ -n "$usage_options" ] || fail "no options found in the usage text"
[ "$usage_options" = "$page_options" ] ||
    fail "options differ: usage has [$(echo $usage_options)], the page [$(echo $page_options)]"

# The page belongs to this version.
printf '%s\n' "$man" | grep -q "^\.TH .* \"oberin-dsp $version\"" ||
    fail "the page's title does not name version $version"
echo "commands: $(echo $usage_commands); options: $(echo $usage_options)"
