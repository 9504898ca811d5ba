#!/bin/sh
# oberin-dspctl export and import end to end: filters written by hand go into a profile, come
# out in each form, and each form imported into a fresh profile gives the same tune (diff exits
# 0); files that are not filters are refused with the line at fault and change nothing.
tool=$1
dir=$2
fail() {
    echo "FAIL: $*"
    exit 1
}
rm -rf "$dir"
mkdir -p "$dir" || fail "cannot create $dir"
cd "$dir" || fail "cannot enter $dir"

"$tool" new tuned.spf || fail "new"
cat >filters.txt <<'TEXT'
Hand-written filters for the front left tweeter
Preamp: -3 dB
Filter 1: ON PK Fc 1000 Hz Gain -4.5 dB Q 2.0
Filter 2: ON PK Fc 3150 Hz Gain 2 dB Q 1.2
Filter 3: ON HPQ Fc 2500 Hz Q 0.7071
Filter 4: ON None
TEXT
"$tool" import filters.txt tuned.spf --channel 1 >import.out 2>import.err ||
    fail "import of hand-written filters: $(cat import.out import.err)"
grep -q "Filter 1: PK 1000 Hz -> band" import.out || fail "no band for filter 1: $(cat import.out)"
grep -q "High-pass Butterworth 12 dB/oct 2500 Hz" import.out ||
    fail "no high-pass for filter 3: $(cat import.out)"

for form in filters biquad "yaml --named" yaml; do
    # shellcheck disable=SC2086
    "$tool" export --format $form tuned.spf --channel 1 -o out.txt 2>export.err ||
        fail "export --format $form: $(cat export.err)"
    grep -qi "nan\|inf" out.txt && fail "export --format $form wrote a non-finite number"
    "$tool" new fresh.spf || fail "new"
    "$tool" import out.txt fresh.spf --channel 1 --format "${form%% *}" >back.out 2>back.err ||
        fail "import of the $form export: $(cat back.out back.err)"
    "$tool" diff tuned.spf fresh.spf >diff.out || fail "the $form round trip differs: $(cat diff.out)"
done

# Not filters: refused, with the line, and the profile is left as it was.
cp tuned.spf before.spf
printf 'Filter 1: ON PK Fc 1000 Hz Gain -3 dB Q 1\nFilter 2: ON XX Fc 50 Hz\n' >bad.txt
"$tool" import bad.txt tuned.spf --channel 1 >bad.out 2>bad.err
[ $? -eq 2 ] || fail "an unknown filter kind did not exit 2"
grep -q "line 2" bad.err || fail "the unknown kind's line is not named: $(cat bad.err)"
head -c 300 /dev/urandom >binary.txt
"$tool" import binary.txt tuned.spf --channel 1 >bad.out 2>bad.err
[ $? -eq 2 ] || fail "a binary file did not exit 2: $(cat bad.err)"
cmp -s tuned.spf before.spf || fail "a refused file changed the profile"
"$tool" export --format nope tuned.spf >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown format is not a usage mistake"
echo "interchange round trips passed"
