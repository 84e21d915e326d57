#!/bin/sh
# What it costs that an output which replaces an existing file has its data
# flushed to the device first: pixveil encrypting and decrypting 256 MiB of
# random bytes into a new file and over an existing one (/Y), in alternating
# pairs, several rounds; prints the best wall time of each and the ratio.
# The folder must be on a real disk (not tmpfs), as the flush costs nothing
# there: the default is a folder beside this script's build folder.
# usage: bench/pixveil_replace_bench.sh [MiB [rounds [folder]]]  (256, 5)
set -e
here=$(cd "$(dirname "$0")/.." && pwd)
mib=${1:-256}
rounds=${2:-5}
parent=${3:-$here/build}
mkdir -p "$parent"
work=$(mktemp -d "$parent/pixveil-replace.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release --target pixveil -j2 >/dev/null
pixveil=$here/build/release/bin/pixveil
password=benchmark1

cd "$work"
head -c $((mib * 1048576)) /dev/urandom > random.bin
mkdir enc dec

# seconds label command...: the wall time of one run, appended to times.
seconds() {
  label=$1; shift
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  awk -v l="$label" -v a="$start" -v b="$end" 'BEGIN { print l, b - a }' >> times
}

for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  rm -f enc/* dec/*
  sync
  seconds "encrypt-new" "$pixveil" random.bin enc "/P:$password" /Y /Q
  seconds "decrypt-new" "$pixveil" enc/random.bin.rtf dec "/P:$password" /D /Y /Q
  sync
  seconds "encrypt-replacing" "$pixveil" random.bin enc "/P:$password" /Y /Q
  seconds "decrypt-replacing" "$pixveil" enc/random.bin.rtf dec "/P:$password" /D /Y /Q
  cmp -s dec/random.bin random.bin || { echo "round trip FAILED"; exit 1; }
done

echo "$mib MiB of random bytes, RTF, best of $rounds rounds (seconds)"
for step in encrypt decrypt; do
  new=$(awk -v l="$step-new" '$1 == l { if (best == "" || $2 < best) best = $2 } END { print best }' times)
  replacing=$(awk -v l="$step-replacing" '$1 == l { if (best == "" || $2 < best) best = $2 } END { print best }' times)
  awk -v s="$step" -v n="$new" -v r="$replacing" \
    'BEGIN { printf "%-8s new %.3f  replacing %.3f  ratio %.3f\n", s, n, r, r / n }'
done
