#!/bin/sh
# oberin-dspctl as a user meets it: usage errors exit 2, help and a simulated session exit 0, a
# call the unit refuses exits 1 with a sentence, and --log FILE writes the debug log to FILE
# without "savelog.ini".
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

mkdir -p "$dir" || fail "cannot create $dir"

expect 2
expect 2 --no-such-option
expect 2 --simulate --log
expect 2 --simulate no-such-command
expect 2 --simulate info extra
expect 2 list extra
expect 2 version extra
expect 2 --simulate backup
expect 2 --simulate backup "$dir/b.spf"
expect 2 --simulate restore
expect 2 --simulate info -- no-such-command
expect 1 --simulate restore "$dir/missing.wpf"
expect 2 --simulate upgrade
expect 2 --simulate upgrade "$dir/missing_MCU_UPG.bin"
expect 2 --simulate upgrade "$dir/not_an_image.bin"
[ -e "$dir/b.spf" ] && fail "a backup with a usage error wrote a file"
expect 0 --simulate info
expect 0 list
expect 0 --help
expect 0 -h

# Help asked for goes to standard output, and nothing to standard error.
for option in --help -h; do
    out=$("$tool" "$option" 2>"$dir/help.err") || fail "oberin-dspctl $option failed"
    case $out in
        "usage: oberin-dspctl"*) ;;
        *) fail "oberin-dspctl $option printed no usage on standard output" ;;
    esac
    [ -s "$dir/help.err" ] && fail "oberin-dspctl $option wrote to standard error"
done

# A command the unit refuses (there is no output 9) fails with a sentence saying so, and the
# calls after it are not made.
out=$("$tool" --simulate call EQ_Ctrl 0 0 9 0 1000 5.8 3 -- Get_Mute 2>"$dir/call.err")
got=$?
[ "$got" -eq 1 ] || fail "a call the unit refused exited $got, not 1"
[ -z "$out" ] || fail "the call after a refused one was made: '$out'"
err=$(cat "$dir/call.err")
[ "$err" = "EQ_Ctrl: The unit refused the command: it answered that it is not ready for it." ] ||
    fail "a call the unit refused said '$err'"

# Device commands chain with "--" in one session: the identity, then a call on the same unit.
out=$("$tool" --simulate info -- call Get_Mute 2>/dev/null) || fail "info -- call failed"
case $out in
    "model: 34"*"DspValue item=4 value=0") ;;
    *) fail "info -- call Get_Mute printed '$out'" ;;
esac

log="$dir/dspctl.log"
rm -f "$dir/savelog.ini" "$log"
(cd "$dir" && "$tool" --simulate --log "$log" info >/dev/null) || fail "info with --log failed"
for line in "PC_Connect = 1" "Hand_Connect" "Get_Flash_Version" "PC_Connect = 0" "CloseHIDDevice!"; do
    grep -qxF "$line" "$log" || fail "\"$line\" is missing from the log"
done

# Switched on by "savelog.ini", the tool writes its own log and leaves the tuner's "save.log" as
# it was.
touch "$dir/savelog.ini"
printf 'the tuner was here\n' >"$dir/save.log"
(cd "$dir" && "$tool" --simulate info >/dev/null) || fail "info with savelog.ini failed"
[ "$(cat "$dir/save.log")" = "the tuner was here" ] || fail "the tool wrote into save.log"
grep -qxF "Hand_Connect" "$dir/oberin-dspctl.log" || fail "the tool's own log is missing"
rm -f "$dir/savelog.ini" "$dir/save.log" "$dir/oberin-dspctl.log"
echo "ok"
