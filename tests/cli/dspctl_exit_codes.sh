#!/bin/sh
# oberin-dspctl as a user meets it: usage errors exit 2, a simulated session exits 0, and
# --log FILE writes the debug log to FILE without "savelog.ini".
tool=$1
dir=$2
fail() {
    echo "FAIL: $*"
    exit 1
}
expect() {
    want=$1
    shift
    "$tool" "$@" >/dev/null 2>&1
    got=$?
    [ "$got" -eq "$want" ] || fail "oberin-dspctl $* exited $got, not $want"
}

expect 2
expect 2 --no-such-option
expect 2 --simulate --log
expect 2 --simulate no-such-command
expect 2 --simulate info extra
expect 2 list extra
expect 2 version extra
expect 0 --simulate info
expect 0 list

mkdir -p "$dir" || fail "cannot create $dir"
log="$dir/dspctl.log"
rm -f "$dir/savelog.ini" "$log"
(cd "$dir" && "$tool" --simulate --log "$log" info >/dev/null) || fail "info with --log failed"
for line in "PC_Connect = 1" "Hand_Connect" "Get_Flash_Version" "PC_Connect = 0" "CloseHIDDevice!"; do
    grep -qxF "$line" "$log" || fail "\"$line\" is missing from the log"
done
echo "ok"
