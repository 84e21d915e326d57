#!/usr/bin/env bash
# Builds the two packages and checks them as a user meets them: the Debian
# package unpacked into a scratch root runs an installed round trip (pixveil
# encrypts and decrypts a file, quendle-run answers a command), and the zip of
# the shipped i686 build holds everything a Windows user downloads.
# Builds only what the packages hold.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset release -j"$(nproc)" --target pixveil quendle quendle-run quendle_basic_module >/dev/null
(cd build/release && cpack -G DEB >/dev/null)
deb=$(ls build/release/pixveil_*_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/pixveil usr/bin/quendle-run usr/lib/libquendle.so.1 usr/include/quendle.h \
            usr/share/quendle/quendle.bas usr/share/man/man1/pixveil.1 usr/share/doc/quendle/README.md; do
  [ -e "$root/$file" ] || { echo "missing from the package: $file"; exit 1; }
done

# The installed programs must find the installed library, not the build's.
mkdir -p "$root/work"
printf 'installed round trip\n' > "$root/work/note.txt"
(cd "$root/work" && "$root/usr/bin/pixveil" note.txt sealed /P:correct-horse /Y /Q)
(cd "$root/work" && "$root/usr/bin/pixveil" 'sealed/note.txt.rtf' opened /P:correct-horse /D /Y /Q)
cmp "$root/work/note.txt" "$root/work/opened/note.txt"
echo "installed pixveil: round trip identical"
answer=$("$root/usr/bin/quendle-run" LibVersion </dev/null | tr -d "\r")
[ "$answer" = 137 ] || { echo "installed quendle-run LibVersion printed '$answer'"; exit 1; }
echo "installed quendle-run: LibVersion = $answer"
ldd "$root/usr/bin/pixveil" | grep libquendle | grep -q "$root/" ||
  { echo "installed pixveil does not load the installed library"; exit 1; }

cmake --build --preset win32 -j"$(nproc)" >/dev/null
(cd build/win32 && cpack -G ZIP >/dev/null)
zip=$(ls build/win32/pixveil-*-win32.zip)
echo "package: $zip ($(stat -c %s "$zip") bytes)"
listing=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip")
for file in pixveil.exe quendle.dll include/quendle.h lib/libquendle.dll.a lib/quendle.def quendle.bas README.md; do
  grep -q "/$file\$" <<<"$listing" || { echo "missing from the zip: $file"; exit 1; }
done
echo "packages: ok"
