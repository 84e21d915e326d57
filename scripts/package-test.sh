#!/usr/bin/env bash
# Builds every package and checks it as a user meets it.
#  - Debian: libquendle1, libquendle-dev and pixveil pass lintian with no error
#    or warning and install with dpkg on this machine (a throwaway CI
#    container; they are purged again on the way out, so the test can be
#    rerun). The installed library is in the linker's cache, the README's C
#    and CMake hosts build exactly as shown against nothing but the installed
#    files and run, and the installed pixveil and quendle-run make a round
#    trip.
#  - Windows: the i686 and x86_64 zips hold what a Windows developer needs,
#    each binary for its zip's machine, and a C host links against each zip's
#    quendle.lib with lld-link; the x86_64 one runs under wine64.
# Builds only what the packages hold (the Windows builds in full, as cpack does).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
started=$SECONDS
scratch=$(mktemp -d)
installed=()

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}
cleanup() {
  if ((${#installed[@]})); then as_root dpkg --purge "${installed[@]}" >/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "package test: $*"
  exit 1
}

cmake --preset deb >/dev/null
cmake --build --preset deb -j"$jobs" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/deb/CMakeCache.txt)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
names=(libquendle1 libquendle-dev pixveil)
debs=()
for name in "${names[@]}"; do
  deb=build/deb/packages/${name}_${version}_${arch}.deb
  [ -f "$deb" ] || fail "no package $deb"
  debs+=("$deb")
  status=0
  tags=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
  # lintian warns against running as root; its findings are the same.
  tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
  [ "$status" = 0 ] || fail "lintian on $deb: $tags"
  echo "package: $deb ($(stat -c %s "$deb") bytes), lintian: ${tags:-no tags}"
done
echo "Debian packages built and checked in $((SECONDS - started)) s"

as_root dpkg -i "${debs[@]}" >/dev/null
installed=(pixveil libquendle-dev libquendle1)
for name in "${names[@]}"; do
  [ "$(dpkg-query -W -f '${Status}' "$name")" = "install ok installed" ] || fail "$name is not installed"
done
for file in /usr/lib/"$multiarch"/libquendle.so.1 /usr/lib/"$multiarch"/libquendle.so \
            /usr/lib/"$multiarch"/pkgconfig/quendle.pc /usr/lib/"$multiarch"/cmake/quendle/quendle-config.cmake \
            /usr/include/quendle.h /usr/share/quendle/quendle.bas /usr/bin/pixveil /usr/bin/quendle-run \
            /usr/share/man/man1/pixveil.1.gz /usr/share/man/man1/quendle-run.1.gz; do
  [ -e "$file" ] || fail "not installed: $file"
done
library=$(readlink -f /usr/lib/"$multiarch"/libquendle.so.1)
cached=$(/sbin/ldconfig -p | sed -n "s/^\tlibquendle.so.1 (.*) => //p" | head -n 1)
[ -n "$cached" ] && [ "$(readlink -f "$cached")" = "$library" ] ||
  fail "the ldconfig trigger left libquendle.so.1 out of the linker's cache"

# The README's hosts, in a folder that knows nothing of this tree.
python3 tests/package/readme_hosts.py --readme README.md --work "$scratch/hosts"

# The installed programs on the PATH, with the installed library.
loaded=$(ldd /usr/bin/pixveil | sed -n 's/^\tlibquendle.so.1 => \(.*\) (0x.*/\1/p')
[ -n "$loaded" ] && [ "$(readlink -f "$loaded")" = "$library" ] ||
  fail "the installed pixveil does not load the installed library"
mkdir -p "$scratch/work"
printf 'installed round trip\n' > "$scratch/work/note.txt"
(cd "$scratch/work" && pixveil note.txt sealed /P:correct-horse /Y /Q)
(cd "$scratch/work" && pixveil 'sealed/note.txt.rtf' opened /P:correct-horse /D /Y /Q)
cmp "$scratch/work/note.txt" "$scratch/work/opened/note.txt"
echo "installed pixveil: round trip identical"
answer=$(quendle-run LibVersion </dev/null | tr -d "\r")
[ "$answer" = 137 ] || fail "installed quendle-run LibVersion printed '$answer'"
quendle-run --help | grep -q '^  BaseConv  *2$' || fail "installed quendle-run --help lists no commands"
echo "installed quendle-run: LibVersion = $answer, --help lists the commands"

as_root dpkg --purge "${installed[@]}" >/dev/null
installed=()
[ ! -e /usr/include/quendle.h ] && [ ! -e /usr/lib/"$multiarch"/libquendle.so.1 ] ||
  fail "purging the packages left their files behind"
echo "Debian packages: installed, used and purged in $((SECONDS - started)) s"

for preset in win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs" >/dev/null
  (cd "build/$preset" && cpack -G ZIP >/dev/null)
  zip=build/$preset/pixveil-$version-$preset.zip
  echo "package: $zip ($(stat -c %s "$zip") bytes)"
done
python3 tests/package/check_windows_zip.py --zip "build/win32/pixveil-$version-win32.zip" --machine i686 \
  --list quendle/exports.txt --work "$scratch/win32"
python3 tests/package/check_windows_zip.py --zip "build/win64/pixveil-$version-win64.zip" --machine x86_64 \
  --list quendle/exports.txt --work "$scratch/win64" --wine cmake/wine-run.sh --prefix "$PWD/build/win64/wineprefix"
echo "packages: ok in $((SECONDS - started)) s"
