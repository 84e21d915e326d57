#!/bin/sh
# pixveil beside the common file-encryption tools, on the same files in the
# same run: age (X25519 recipient), openssl enc -aes-256-ctr -pbkdf2,
# gpg --symmetric and 7z -p, each with its own defaults. Two 256 MiB inputs
# (random bytes and English-like text); pixveil writes RTF and BMP. Every
# tool's encryption and decryption runs right after pixveil's in alternating
# pairs, several rounds, and the best wall time of each step is kept. Prints
# wall time, throughput, peak resident memory and each peer's time as a
# ratio to pixveil's (above 1: pixveil is faster). Then pixveil alone at
# 16 MiB, 1 GiB and the largest input a container holds, and one byte more,
# which must be refused at once.
# Beside the best-of table, pixveil's encryption is paired with age's the way
# a user meets both: each round writes a fresh output (none there before) and
# then replaces the old one, pixveil and age one right after the other (who
# goes first alternates), and the median wall and processor time (user +
# system) of each, with their ratios, are printed, with the machine's load.
# age encrypts to an X25519 recipient from a key file (age-keygen), since its
# passphrase mode reads from a terminal only.
# usage: bench/pixveil_bench.sh [MiB [rounds]]   (default 256 MiB, 3 rounds)
#        PIXVEIL_BENCH_SKIP_LARGEST=1 leaves out the 2 GiB runs;
#        PIXVEIL_BENCH_PEERS="age openssl" runs only those peers;
#        PIXVEIL_BENCH_PAIRED_ONLY=1 runs only the pairs with age;
#        PIXVEIL_BENCH_DIR=folder holds the inputs and outputs (default: a new
#        folder under build/, on disk: tmpfs would hide the file system's costs).
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
mib=${1:-256}
rounds=${2:-3}
mkdir -p "${PIXVEIL_BENCH_DIR:-$here/build}"
work=$(mktemp -d "${PIXVEIL_BENCH_DIR:-$here/build}/pixveil-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ "$(stat -f -c %T "$work")" = tmpfs ]; then
  echo "warning: $work is on tmpfs; the figures leave out the disk file system's costs" >&2
fi

need() { command -v "$1" >/dev/null 2>&1; }
missing=""
for tool in age age-keygen openssl gpg 7z /usr/bin/time; do need "$tool" || missing="$missing $tool"; done
if [ -n "$missing" ]; then
  echo "installing what is missing:$missing" >&2
  apt-get install -y --no-install-recommends age openssl gnupg p7zip-full time >/dev/null
fi

cmake --preset release >/dev/null
cmake --build --preset release --target pixveil -j2 >/dev/null
pixveil=$here/build/release/bin/pixveil
password=benchmark1

# English-like text: sentences of common words drawn with a Zipf-like
# weighting, as prose has; random: bytes from the kernel.
make_text() {  # path bytes
  python3 - "$1" "$2" <<'PY'
import random, sys
path, total = sys.argv[1], int(sys.argv[2])
words = ("the of and to a in is it you that he was for on are with as I his they be at one have this from "
         "or had by not word but what some we can out other were all there when up use your how said an each "
         "she which do their time if will way about many then them write would like so these her long make "
         "thing see him two has look more day could go come did number sound no most people my over know "
         "water than call first who may down side been now find any new work part take get place made live "
         "where after back little only round man year came show every good me give our under name very "
         "through just form sentence great think say help low line differ turn cause much mean before move "
         "right boy old too same tell does set three want air well also play small end put home read hand "
         "port large spell add even land here must big high such follow act why ask men change went light "
         "kind off need house picture try us again animal point mother world near build self earth father").split()
weights = [1.0 / (rank + 1) for rank in range(len(words))]
rng = random.Random(20261212)
out, size = [], 0
while size < total:
    sentence = " ".join(rng.choices(words, weights, k=rng.randint(6, 18)))
    sentence = sentence[0].upper() + sentence[1:] + rng.choice([".", ".", ".", "?", "!", ","]) + \
        ("\n\n" if rng.random() < 0.08 else " ")
    out.append(sentence)
    size += len(sentence)
with open(path, "w") as f:
    f.write("".join(out)[:total])
PY
}

# run label command... : times one command; sets wall and rss (MiB).
run() {
  label=$1; shift
  if /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>&1; then status=ok; else status="exit $?"; fi
  set -- $(tail -1 "$work/time")
  wall=$1; rss=$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')
  [ "$status" = ok ] || { echo "  $label failed ($status):"; sed 's/^/    /' "$work/out"; }
}

# best label value: keeps the smallest wall time seen for a label.
best() { awk -v l="$1" -v t="$2" -v m="$3" -f - "$work/best" > "$work/best.new" <<'AWK'
BEGIN { FS = "\t"; OFS = "\t"; found = 0 }
$1 == l { found = 1; if (t < $2) { $2 = t; $3 = m } }
{ print }
END { if (!found) print l, t, m }
AWK
mv "$work/best.new" "$work/best"; }

age-keygen -o "$work/age.key" 2>/dev/null
recipient=$(age-keygen -y "$work/age.key")
export GNUPGHOME="$work/gnupg"; mkdir -m 700 "$GNUPGHOME"
bytes=$((mib * 1048576))
make_text "$work/text.txt" "$bytes"
head -c "$bytes" /dev/urandom > "$work/random.bin"
: > "$work/best"

# Each peer's commands, run as one program so that time measures them.
cat > "$work/peer.sh" <<'PEER'
peer=$1 step=$2 input=$3 output=$4
case $peer-$step in
  age-encrypt) exec age -r "$RECIPIENT" -o "$output" "$input" ;;
  age-decrypt) exec age -d -i "$AGE_KEY" -o "$output" "$input" ;;
  openssl-encrypt) exec openssl enc -aes-256-ctr -pbkdf2 -pass "pass:$PASSWORD" -in "$input" -out "$output" ;;
  openssl-decrypt) exec openssl enc -d -aes-256-ctr -pbkdf2 -pass "pass:$PASSWORD" -in "$input" -out "$output" ;;
  gpg-encrypt) exec gpg --batch --yes --quiet --pinentry-mode loopback --passphrase "$PASSWORD" --symmetric \
    -o "$output" "$input" ;;
  gpg-decrypt) exec gpg --batch --yes --quiet --pinentry-mode loopback --passphrase "$PASSWORD" --decrypt \
    -o "$output" "$input" ;;
  7z-encrypt) rm -f "$output"; exec 7z a -bd -y "-p$PASSWORD" "$output" "$input" ;;
  7z-decrypt) rm -rf "$output.dir"; 7z x -bd -y "-p$PASSWORD" "-o$output.dir" "$input" &&
    mv "$output.dir"/* "$output" && rmdir "$output.dir" ;;
esac
PEER
export RECIPIENT="$recipient" AGE_KEY="$work/age.key" PASSWORD="$password"

cd "$work"

# timed command...: runs one command, its output discarded, and prints its
# wall, user and system seconds (the kernel's account of the process, from
# wait4) and its exit code.
cat > "$work/timed.py" <<'PY'
import os, subprocess, sys, time
start = time.perf_counter()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(child.pid, 0)
wall = time.perf_counter() - start
print("%.4f %.4f %.4f %d" % (wall, usage.ru_utime, usage.ru_stime, os.waitstatus_to_exitcode(status)))
PY

# paired kind path: pixveil and age on one input, one right after the other,
# the first alternating from pair to pair. fresh: each output is removed just
# before its run; replace: the previous pair's outputs are still there.
# Appends "tool path kind wall user system" to the pairs file.
pairs_done=0
paired() {
  kind=$1 path=$2
  order="pixveil age"; [ $((pairs_done % 2)) = 1 ] && order="age pixveil"
  pairs_done=$((pairs_done + 1))
  for tool in $order; do
    if [ "$tool" = pixveil ]; then
      output=pair/$kind.rtf; set -- "$pixveil" "$kind" pair "/P:$password" /Y /Q
    else
      output=pair/$kind.age; set -- age -r "$recipient" -o "$output" "$kind"
    fi
    [ "$path" = fresh ] && rm -f "$output"
    set -- $(python3 "$work/timed.py" "$@")
    [ "$4" = 0 ] || { echo "$tool ($path output) on $kind failed with exit code $4"; exit 1; }
    echo "$tool $path $kind $1 $2 $3" >> "$work/pairs"
    echo "  $tool $path $kind: $1 s, user $2 s, system $3 s" >&2
  done
}

mkdir pair
: > "$work/pairs"
load_before=$(uptime)
for round in $(seq "$rounds"); do
  echo "paired round $round of $rounds" >&2
  for kind in random.bin text.txt; do
    paired "$kind" fresh
    paired "$kind" replace
  done
done
load_after=$(uptime)
rm -rf pair
echo
echo "pixveil (RTF) paired with age, $mib MiB, $rounds rounds: medians of wall time and of processor"
echo "time (user + system); ratio = pixveil's / age's (at most 1: pixveil as fast or faster)"
python3 - "$work/pairs" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    tool, path, kind, wall, user, system = line.split()
    runs.setdefault((tool, path, kind), []).append((float(wall), float(user) + float(system)))
print("%-11s %-8s %10s %8s %6s %12s %9s %6s" % ("input", "output", "pixveil s", "age s", "ratio",
                                                "pixveil cpu", "age cpu", "ratio"))
for kind in ("random.bin", "text.txt"):
    for path in ("fresh", "replace"):
        mine, theirs = runs[("pixveil", path, kind)], runs[("age", path, kind)]
        wall = [statistics.median(w for w, _ in r) for r in (mine, theirs)]
        cpu = [statistics.median(c for _, c in r) for r in (mine, theirs)]
        print("%-11s %-8s %10.3f %8.3f %6.2f %12.3f %9.3f %6.2f" % (kind, path, wall[0], wall[1], wall[0] / wall[1],
                                                                   cpu[0], cpu[1], cpu[0] / cpu[1]))
PY
echo "load before: ${load_before#*load average: }; after: ${load_after#*load average: }"
[ -n "$PIXVEIL_BENCH_PAIRED_ONLY" ] && exit 0

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  for kind in random.bin text.txt; do
    for format in rtf bmp; do
      switch=""; [ "$format" = bmp ] && switch=/BMP
      rm -rf enc dec; mkdir enc dec
      run "pixveil $format" "$pixveil" "$kind" enc "/P:$password" /Y /Q $switch
      best "pixveil-$format encrypt $kind" "$wall" "$rss"
      run "pixveil $format" "$pixveil" "enc/$kind.$format" dec "/P:$password" /D /Y /Q
      best "pixveil-$format decrypt $kind" "$wall" "$rss"
      cmp -s "dec/$kind" "$kind" || { echo "pixveil $format round trip of $kind FAILED"; exit 1; }
    done
    for peer in ${PIXVEIL_BENCH_PEERS:-age openssl gpg 7z}; do
      run "pixveil" "$pixveil" "$kind" enc "/P:$password" /Y /Q
      best "pixveil-rtf encrypt $kind" "$wall" "$rss"
      run "$peer" sh "$work/peer.sh" "$peer" encrypt "$kind" "$kind.$peer"
      best "$peer encrypt $kind" "$wall" "$rss"
      run "pixveil" "$pixveil" "enc/$kind.rtf" dec "/P:$password" /D /Y /Q
      best "pixveil-rtf decrypt $kind" "$wall" "$rss"
      rm -f "$kind.$peer.out"
      run "$peer" sh "$work/peer.sh" "$peer" decrypt "$kind.$peer" "$kind.$peer.out"
      best "$peer decrypt $kind" "$wall" "$rss"
      cmp -s "$kind.$peer.out" "$kind" || echo "$peer round trip of $kind FAILED"
      rm -f "$kind.$peer" "$kind.$peer.out"
    done
  done
done

echo
echo "$mib MiB inputs, best of $rounds alternating rounds; ratio = tool's time / pixveil's (RTF, or BMP for its own row)"
printf '%-36s %8s %9s %10s %8s\n' "step" "wall s" "MB/s" "peak MiB" "ratio"
for kind in random.bin text.txt; do
  for step in encrypt decrypt; do
    reference=$(awk -F '\t' -v l="pixveil-rtf $step $kind" '$1 == l { print $2 }' "$work/best")
    for tool in pixveil-rtf pixveil-bmp age openssl gpg 7z; do
      awk -F '\t' -v l="$tool $step $kind" -v r="$reference" -v b="$bytes" '$1 == l {
        mbs = ($2 > 0) ? b / 1e6 / $2 : 0; ratio = (r > 0) ? $2 / r : 0
        printf "%-36s %8.2f %9.0f %10.1f %8.2f\n", l, $2, mbs, $3, ratio }' "$work/best"
    done
  done
done

echo
echo "pixveil alone: memory at each size (random bytes)"
printf '%-36s %8s %9s %10s\n' "step" "wall s" "MB/s" "peak MiB"
rm -f text.txt
sized() {  # label size-bytes format
  rm -rf enc dec; mkdir enc dec
  switch=""; [ "$3" = bmp ] && switch=/BMP
  run "encrypt" "$pixveil" big.bin enc "/P:$password" /Y /Q $switch
  awk -v l="$1 encrypt ($3)" -v t="$wall" -v m="$rss" -v b="$2" \
    'BEGIN { printf "%-36s %8.2f %9.0f %10.1f\n", l, t, (t > 0) ? b / 1e6 / t : 0, m }'
  run "decrypt" "$pixveil" "enc/big.bin.$3" dec "/P:$password" /D /Y /Q
  awk -v l="$1 decrypt ($3)" -v t="$wall" -v m="$rss" -v b="$2" \
    'BEGIN { printf "%-36s %8.2f %9.0f %10.1f\n", l, t, (t > 0) ? b / 1e6 / t : 0, m }'
  cmp -s dec/big.bin big.bin || echo "  round trip FAILED"
  rm -rf enc dec
}
for size_mib in 16 1024; do
  head -c $((size_mib * 1048576)) /dev/urandom > big.bin
  sized "$size_mib MiB" $((size_mib * 1048576)) rtf
done
rm -f random.bin

[ -n "$PIXVEIL_BENCH_SKIP_LARGEST" ] && exit 0
# The largest payload: the bitmap (62 bytes of headers, the 25 + 7-byte
# header for the name big.bin, then the data, padded to whole rows) and,
# for RTF, the document around it must each stay below 2 GiB.
largest() {  # format
  python3 - "$1" <<'PY'
import math, sys
def image(n):
    bits = 8 * n
    w = max(int(math.sqrt(bits) * 0.03125), 1)
    while 1024 * w * w <= bits: w += 1
    width = 32 * (w - 1)
    return 62 + (bits // width + 1) * width // 8
def document(n):
    size = image(n)
    a = math.ceil(math.sqrt(8.0 * size)); b = math.floor(8.0 * size / a)
    fixed = len("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
                "\r\n{\\*\\generator Pixveil v1.08;}\r\n\\viewkind4\\uc1\\pard\\fs28 \r\n"
                "{\\colortbl;\\red255\\green0\\blue0;}\r\n\\par\\qc\\cf1\\b "
                "Encrypted Data\\par Decrypt in Notewell or Pixveil only\\par Do Not Edit or Re-Save"
                "\\par\\par\r\n{\\pict\\brdrth\\wbitmap0\\wbmbitspixe1\\wbmplanes1\\picw") + 4
    return fixed + len("%d\\pich%d\\picwgoal%d\\pichgoal%d\\bin%d " % (a, b, 15 * a, 15 * b, size)) + size
fits = image if sys.argv[1] == "bmp" else document
header = 25 + len("big.bin")
low, high = 1, 2**31
while low < high:
    mid = (low + high + 1) // 2
    if fits(header + mid) <= 2**31 - 1: low = mid
    else: high = mid - 1
print(low)
PY
}
for format in bmp rtf; do
  limit=$(largest $format)
  head -c "$limit" /dev/urandom > big.bin
  sized "largest $limit B" "$limit" $format
  head -c 1 /dev/urandom >> big.bin
  run "one byte more" "$pixveil" big.bin enc "/P:$password" /Y $( [ $format = bmp ] && echo /BMP )
  printf '%-36s %8.2f %9s %10.1f   %s\n' "largest + 1 B ($format)" "$wall" "-" "$rss" \
    "$(tr -d '\r' < "$work/out" | grep -v '^$' | tail -2 | tr '\n' ' ')"
  rm -f big.bin
done
