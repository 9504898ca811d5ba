#!/bin/sh
# oberin-dspctl handed files of every size and kind: each command that reads or writes a file
# ends with the exit code of the table, says what is wrong on standard error with the file's
# name, writes nothing on standard output, and shows the usage text only for a usage mistake.
# A pipe or a device never makes the tool wait or read for ever (each run is bounded by
# `timeout`, which would show as exit 124).
tool=$1
dir=$2
fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$dir"
mkdir -p "$dir" || fail "cannot create $dir"
limit=16777216

# create NAME KIND: a file of that kind under $dir.
create() {
    path="$dir/$1"
    case $2 in
        missing) ;;
        empty) : >"$path" ;;
        dir) mkdir "$path" ;;
        fifo) mkfifo "$path" ;;
        zero) ln -s /dev/zero "$path" ;;
        at_limit) truncate -s "$limit" "$path" ;;
        over_limit) truncate -s $((limit + 1)) "$path" ;;
        json_50mb)
            { printf '['; yes '0,' | head -c 50000000 | tr -d '\n'; printf '0]'; } >"$path" ;;
        usage) ;;
        not_json) printf 'not a profile' >"$path" ;;
        *) fail "no kind $2" ;;
    esac
}

# Each row: exit code, what standard error holds, the command, the file's name and kind (the
# file's path replaces FILE in the command).
while IFS='|' read -r want says command name kind; do
    [ -z "$want" ] && continue
    create "$name" "$kind"
    path="$dir/$name"
    # shellcheck disable=SC2086
    set -- $(echo "$command" | sed "s|FILE|$path|")
    timeout 60 "$tool" "$@" >"$dir/out" 2>"$dir/err"
    got=$?
    what="oberin-dspctl $command on a file of kind $kind"
    [ "$got" -eq "$want" ] || fail "$what exited $got, not $want: $(cat "$dir/err")"
    [ -s "$dir/out" ] && fail "$what wrote to standard output: $(head -c 200 "$dir/out")"
    grep -qF -- "$says" "$dir/err" || fail "$what said '$(cat "$dir/err")', not '$says'"
    if [ "$kind" != usage ]; then
        grep -qF -- "$path" "$dir/err" || fail "$what did not name $path: $(cat "$dir/err")"
        grep -q "^usage:" "$dir/err" && fail "$what printed the usage text"
    fi
    rm -rf "$path"
done <<'TABLE'
1|[profile_open_error]|check FILE|a.spf|missing
1|[profile_open_error]|check FILE|a.wpf|missing
1|[profile_load_error]|check FILE|a.spf|empty
1|[profile_load_error]|check FILE|a.wpf|empty
1|[profile_load_error]|check FILE|a.spf|not_json
1|[profile_load_error]|check FILE|a.wpf|not_json
1|[profile_not_a_file]|check FILE|a.spf|dir
1|[profile_not_a_file]|check FILE|a.wpf|dir
1|[profile_not_a_file]|check FILE|a.spf|fifo
1|[profile_not_a_file]|check FILE|a.wpf|fifo
1|[profile_not_a_file]|check FILE|a.spf|zero
1|[profile_not_a_file]|check FILE|a.wpf|zero
1|[profile_load_error]|check FILE|a.spf|at_limit
1|[profile_too_large]|check FILE|a.spf|over_limit
1|[profile_too_large]|check FILE|a.wpf|over_limit
1|[profile_too_large]|check FILE|a.wpf|json_50mb
1|[profile_open_error]|curves FILE|a.spf|missing
1|[profile_load_error]|curves FILE|a.spf|empty
1|[profile_not_a_file]|curves FILE|a.spf|fifo
1|[profile_not_a_file]|curves FILE|a.spf|zero
1|[profile_too_large]|curves FILE|a.spf|over_limit
1|[profile_open_error]|--simulate restore FILE|a.wpf|missing
1|[profile_load_error]|--simulate restore FILE|a.wpf|empty
1|[profile_not_a_file]|--simulate restore FILE|a.wpf|dir
1|[profile_not_a_file]|--simulate restore FILE|a.wpf|fifo
1|[profile_not_a_file]|--simulate restore FILE|a.wpf|zero
1|[profile_too_large]|--simulate restore FILE|a.wpf|over_limit
1|the file cannot be written|--simulate backup FILE|a.wpf|dir
1|the file cannot be written|--simulate backup FILE|missing/a.wpf|missing
1|[profile_create_error]|new FILE|a.spf|dir
2|cannot be opened|--simulate upgrade FILE|OA_AUDIO_MCU_UPG.bin|missing
2|no valid image|--simulate upgrade FILE|OA_AUDIO_MCU_UPG.bin|empty
2|no valid image|--simulate upgrade FILE|OA_AUDIO_MCU_UPG.bin|dir
2|no valid image|--simulate upgrade FILE|OA_AUDIO_MCU_UPG.bin|fifo
2|no valid image|--simulate upgrade FILE|OA_AUDIO_FLASH_UPG.bin|zero
2|no valid image|--simulate upgrade FILE|OA_AUDIO_UPG_FW.bin|zero
2|no valid image|--simulate upgrade FILE|OA_AUDIO_FLASH_UPG.bin|over_limit
2|usage:|check FILE|a.txt|usage
2|usage:|curves FILE|a.wpf|usage
2|usage:|--simulate backup FILE|a.spf|usage
TABLE

# A backup that cannot write its file fails before the unit is read: the log shows no exchange.
"$tool" --simulate --log "$dir/backup.log" backup "$dir/missing/a.wpf" >/dev/null 2>&1
grep -q "Hand_Connect" "$dir/backup.log" && fail "a backup that cannot write its file read the unit"
echo "ok"
