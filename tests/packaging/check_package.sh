#!/bin/sh
# Builds the Debian package of an already built tree into a temporary folder and checks it as a
# user's system would meet it: its name, version and computed dependencies, its maintainer
# scripts, exactly the files it should hold, a desktop entry and metadata that validate, icons
# of the sizes they claim, no path of the build machine in any file, and the installed programs
# running from outside the source tree with the user's files in the user's folders.
#   check_package.sh CPACK BUILD_DIR SOURCE_DIR VERSION APP_ID "ICON_SIZES"
cpack=$1
build=$2
source=$3
version=$4
app_id=$5
icon_sizes=$6
fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
set -- "$work"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single package: $*"
deb=$1
echo "package: $(basename "$deb")"

# The control fields; the dependencies come from dpkg-shlibdeps, so they name the libraries the
# programs link (with versions), not a hand-written list.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = oberin-dsp ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version '$(field Version)', not $version"
depends=$(field Depends)
echo "depends: $depends"
printf '%s\n' "$depends" | tr ',' '\n' | sed -e 's/^ *//' -e 's/ .*//' >"$work/depends"
for lib in libc6 libstdc++6 libqt6widgets6 libqt6uitools6 libhidapi-hidraw0 libcjson1 libudev1; do
    grep -q -x -F "$lib" "$work/depends" || fail "Depends lacks $lib: $depends"
done

# Installing reloads the udev rules and looks at the plugged-in nodes again. Nothing runs at
# removal, so `dpkg -r` leaves no record behind (a postrm would keep one until a purge).
dpkg-deb --control "$deb" "$work/control" || fail "cannot read the control files"
postinst=$work/control/postinst
[ -x "$postinst" ] || fail "no executable postinst"
grep -q 'udevadm control --reload-rules' "$postinst" || fail "postinst does not reload the rules"
grep -q 'udevadm trigger' "$postinst" || fail "postinst does not trigger udev"
sh -n "$postinst" || fail "postinst is no valid shell script"
for script in preinst prerm postrm; do
    [ -e "$work/control/$script" ] && fail "the package has a $script"
done

# Exactly these files, nothing of the tests or the build tools.
{
    echo ./usr/bin/oberin-dsp
    echo ./usr/bin/oberin-dspctl
    echo ./usr/lib/udev/rules.d/70-oberin-dsp.rules
    echo "./usr/share/applications/$app_id.desktop"
    echo "./usr/share/metainfo/$app_id.metainfo.xml"
    echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    for size in $icon_sizes; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    done
    echo ./usr/share/man/man1/oberin-dsp.1.gz
    echo ./usr/share/man/man1/oberin-dspctl.1.gz
    echo ./usr/share/doc/oberin-dsp/copyright
    echo ./usr/share/doc/oberin-dsp/changelog.gz
} | sort >"$work/expected"
dpkg-deb --contents "$deb" | awk '$1 ~ /^-/ { print $6 }' | sort >"$work/files"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"
cat "$work/files"

dpkg-deb --extract "$deb" "$work/root" || fail "cannot extract the package"
root=$work/root

# What a distribution's checks say of it: nothing at the error or warning level.
if command -v lintian >/dev/null 2>&1; then
    lintian --fail-on error,warning "$deb" 2>"$work/lintian.err" >"$work/lintian.out" ||
        { cat "$work/lintian.out" "$work/lintian.err"; fail "lintian found errors or warnings"; }
    cat "$work/lintian.out"
else
    echo "lintian is not installed: the distribution's checks were skipped"
fi
copyright=$root/usr/share/doc/oberin-dsp/copyright
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^License: MIT$' "$copyright" || fail "the copyright file names no MIT licence"
gzip -dc "$root/usr/share/doc/oberin-dsp/changelog.gz" | head -n 1 |
    grep -q "^oberin-dsp ($version) " || fail "the changelog does not start with $version"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo names no licence"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo does not validate"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release notes for $version"
grep -q '<modalias>usb:v0483p5750d\*</modalias>' "$metainfo" || fail "the unit is not provided"
grep -q "^Icon=$app_id$" "$root/usr/share/applications/$app_id.desktop" ||
    fail "the desktop entry names another icon"

# Each picture is a PNG of its folder's size (width and height from its IHDR chunk).
for size in $icon_sizes; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    case $header in
        89504e470d0a1a0a*) ;;
        *) fail "$png is no PNG" ;;
    esac
    width=$((0x$(echo "$header" | cut -c33-40)))
    height=$((0x$(echo "$header" | cut -c41-48)))
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
        fail "$png is ${width}x$height, not ${size}x$size"
done
for page in "$root"/usr/share/man/man1/*.gz; do
    gzip -t "$page" || fail "$page is no gzip file"
done

# Nothing points back into the source or build tree.
for tree in "$source" "$build"; do
    if grep -r -l -F "$tree" "$root" >"$work/leaks"; then
        cat "$work/leaks"
        fail "files name the tree $tree"
    fi
done

# The installed programs run from elsewhere. The tuner (headless) keeps its log in the user's
# state folder when the switch file is in the user's configuration folder, takes the language
# from there, and leaves the working directory as it was.
home=$work/home
mkdir -p "$home/.config/oberin-dsp" "$work/cwd" "$work/run" && chmod 700 "$work/run" ||
    fail "cannot make the scratch folders"
touch "$home/.config/oberin-dsp/savelog.ini"
printf '[config]\nlan=1\n' >"$home/.config/oberin-dsp/config.ini"
cd "$work/cwd" || fail "cannot enter $work/cwd"
in_scratch() {
    env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" XDG_RUNTIME_DIR="$work/run" \
        QT_QPA_PLATFORM=offscreen "$@"
}
in_scratch "$root/usr/bin/oberin-dspctl" --simulate info | grep -q '^model: 34$' ||
    fail "the installed oberin-dspctl does not reach the simulated unit"
in_scratch "$root/usr/bin/oberin-dsp" --help >"$work/help.txt" || fail "oberin-dsp --help failed"
grep -q -F "$home/.config/oberin-dsp/config.ini" "$work/help.txt" ||
    fail "oberin-dsp --help names another setting file: $(cat "$work/help.txt")"

# Started directly (not through the function) so that $! is the tuner itself.
env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" XDG_RUNTIME_DIR="$work/run" \
    QT_QPA_PLATFORM=offscreen "$root/usr/bin/oberin-dsp" --simulate >"$work/app.out" 2>&1 &
app=$!
log=$home/.local/state/oberin-dsp/save.log
tries=300
while [ "$tries" -gt 0 ] && ! grep -q -F 'model = ' "$log" 2>/dev/null; do
    sleep 0.1
    tries=$((tries - 1))
done
kill -TERM "$app"
wait "$app"
status=$?
[ "$tries" -gt 0 ] || { cat "$work/app.out"; fail "no handshake in $log"; }
[ "$status" -eq 0 ] || fail "oberin-dsp ended with $status after SIGTERM"
# The skin and the language files come from the program's own resources.
grep -E 'skin index|layout .* not found|language file' "$log" && fail "the skin did not load"
grep -q '^lan=1' "$home/.config/oberin-dsp/config.ini" || fail "the setting was changed"
[ -z "$(ls -A "$work/cwd")" ] || fail "the tuner wrote into its working directory: $(ls -A "$work/cwd")"
echo "the installed tuner ran with its log in $log"
