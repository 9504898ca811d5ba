#!/bin/sh
# A short session with the real program under a private X server, as a user would have it:
# a gain typed into a band's field, a band dragged in the graph, a menu opened and closed, a
# dialog opened and closed with Escape. Then the unit's debug log must hold the band writes, and
# no window title may show a raw language key. Needs Xvfb, openbox and xdotool.
#   window_session.sh OBERIN_DSP
set -u
app=$1
fail() {
    echo "FAIL: $*"
    [ -f "$work/save.log" ] && tail -n 20 "$work/save.log"
    exit 1
}

tmp=$(mktemp -d) || exit 1
home=$tmp/home
work=$tmp/work
# A runtime folder of its own: the single-instance lock lives there, so a tuner the developer
# left open does not refuse this one.
run=$tmp/run
mkdir -p "$home" "$work" "$run"
chmod 700 "$run"
: >"$work/savelog.ini"  # the debug log, written beside it
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# A display number nobody uses: the server picks it and tells it on a pipe.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 50); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
DISPLAY=:$(head -n 1 "$tmp/display")
export DISPLAY
# A window manager, as on a desktop: it gives the focus to the window that shows and to the
# dialogs it opens.
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5

(cd "$work" && HOME=$home XDG_RUNTIME_DIR=$run QT_QPA_PLATFORM=xcb exec "$app" --simulate >"$tmp/app.log" 2>&1) &
app_pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Oberin Audio DSP$' | head -n 1)
[ -n "$wid" ] || fail "the window did not show: $(cat "$tmp/app.log")"

# Waits up to 30 s (a busy machine) for the debug log to hold a line matching $1.
wait_log() {
    for _ in $(seq 300); do
        grep -q -- "$1" "$work/save.log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# The simulated unit connects by itself; the window is filled once its readback is done.
wait_log 'PC_UI_Status_Init done' || fail "the simulated unit was not read"
sleep 0.5

# Positions inside the window (its size is fixed): the gain field of band 6, the graph's 0 dB
# line at band 10, the top bar's Scenes and Advanced buttons, Advanced's Time alignment item.
# The pointer rests before the press, as a hand's would: a press in the same instant as the
# move can reach the program before the move does.
click() {
    xdotool mousemove --window "$wid" "$1" "$2"
    sleep 0.3
    xdotool click 1
    sleep 0.4
}
writes_before=$(grep -c 'EQ_Ctrl' "$work/save.log")

xdotool windowactivate --sync "$wid" 2>/dev/null
# A typed gain. The X server of a test can drop the very first click of a session while the
# window manager is still handing the window the focus, so the user's second try is allowed.
typed=no
for _ in 1 2 3; do
    click 262 412
    xdotool key ctrl+a
    xdotool type --delay 30 -- "-4.5"
    xdotool key Return
    for _ in $(seq 30); do
        grep -q 'EQ_Ctrl: gain(-4.50)' "$work/save.log" && typed=yes && break
        sleep 0.1
    done
    [ "$typed" = yes ] && break
done
[ "$typed" = yes ] || fail "the typed gain was not sent"

xdotool mousemove --window "$wid" 468 152
sleep 0.3
xdotool mousedown 1
for dy in 10 20 30 40; do
    xdotool mousemove --window "$wid" 468 $((152 + dy))
    sleep 0.05
done
xdotool mouseup 1
for _ in $(seq 100); do
    [ $(($(grep -c 'EQ_Ctrl' "$work/save.log") - writes_before)) -ge 3 ] && break
    sleep 0.1
done

# The scene menu is a window of its own while it is open.
shown=$(xdotool search --onlyvisible --name '' | wc -l)
click 837 22
for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name '' | wc -l)" -gt "$shown" ] && break
    sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '' | wc -l)" -gt "$shown" ] || fail "the scene menu did not open"
xdotool key Escape
for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name '' | wc -l)" -le "$shown" ] && break
    sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '' | wc -l)" -le "$shown" ] || fail "Escape left the menu open"
click 930 22
click 953 231
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Time alignment' | head -n 1)
[ -n "$dialog" ] || fail "the time alignment window did not open"
titles=$(for w in $(xdotool search --onlyvisible --name '.'); do xdotool getwindowname "$w"; done)
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Time alignment' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Time alignment' >/dev/null && fail "Escape did not close the dialog"
titles="$titles
$(for w in $(xdotool search --onlyvisible --name '.'); do xdotool getwindowname "$w"; done)"

echo "window titles seen:"
printf '%s\n' "$titles" | sort -u
printf '%s\n' "$titles" | grep -F '${' && fail "a window title shows a raw language key"

writes=$(($(grep -c 'EQ_Ctrl' "$work/save.log") - writes_before))
[ "$writes" -ge 3 ] || fail "only $writes band writes for a typed gain and a drag"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended: $(cat "$tmp/app.log")"
echo "ok: $writes band writes"
