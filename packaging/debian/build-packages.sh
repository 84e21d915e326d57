#!/bin/sh
# Builds the Debian packages libquendle1, libquendle-dev and pixveil from a
# build folder configured with CMAKE_INSTALL_PREFIX=/usr. Each package is the
# install of one component (cmake/Packaging.cmake) plus what Debian asks of
# every package: its copyright (made from LICENSE), the compressed changelog,
# compressed man pages and large documents, and control files from dpkg's own
# tools (dependencies from the shared-library information, the installed size,
# checksums). The library package carries its shlibs, its symbols and the
# ldconfig trigger.
#
# usage: build-packages.sh BUILD_DIR VERSION OUTPUT_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
version=$2
mkdir -p "$3"
output=$(cd "$3" && pwd)

fail() {
  echo "build-packages: $*" >&2
  exit 1
}

changelog_version=$(dpkg-parsechangelog -l "$here/changelog" -S Version)
[ "$changelog_version" = "$version" ] ||
  fail "packaging/debian/changelog is at version $changelog_version, the project at $version"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
grep -qx 'prefix=/usr' "$build/quendle.pc" && grep -qx "libdir=\${prefix}/lib/$multiarch" "$build/quendle.pc" ||
  fail "$build is not configured for the system folders (cmake -DCMAKE_INSTALL_PREFIX=/usr)"

work=$build/debian-packaging
rm -rf "$work"
mkdir -p "$work/debian"
cp "$here/control" "$here/changelog" "$work/debian/"

# The machine-readable copyright: the holder's line and the licence text from LICENSE.
holder=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
[ -n "$holder" ] || fail "LICENSE has no 'Copyright (c)' line"
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: pixveil"
  echo
  echo "Files: *"
  echo "Copyright: $holder"
  echo "License: Expat"
  echo
  echo "License: Expat"
  sed -e '1,/^Copyright (c) /d' "$source_dir/LICENSE" | sed -e '/./,$!d' -e 's/^$/./' -e 's/^/ /'
} > "$work/copyright"

for entry in libquendle1:lib libquendle-dev:dev pixveil:tool; do
  package=${entry%%:*}
  root=$work/debian/$package
  DESTDIR=$root cmake --install "$build" --component "${entry#*:}" --prefix /usr >/dev/null
  # Stripped as Debian strips: symbols not needed for linking and the
  # compiler's notes go; the build id stays.
  find "$root" -type f -exec sh -c '[ "$(head -c 4 "$1" | od -An -tx1 | tr -d " ")" = 7f454c46 ]' elf {} \; \
    -exec strip --remove-section=.comment --remove-section=.note --strip-unneeded {} \;
  doc=$root/usr/share/doc/$package
  mkdir -p "$doc"
  cp "$work/copyright" "$doc/copyright"
  gzip -9n < "$here/changelog" > "$doc/changelog.gz"
  [ ! -d "$root/usr/share/man" ] || find "$root/usr/share/man" -type f ! -name '*.gz' -exec gzip -9n {} +
  find "$doc" -type f -size +4k ! -name copyright ! -name '*.gz' -exec gzip -9n {} +
  find "$root" -type d -exec chmod 755 {} +
  find "$root" -type f -exec chmod 644 {} +
  [ ! -d "$root/usr/bin" ] || chmod 755 "$root"/usr/bin/*
  mkdir -p "$root/DEBIAN"
  : > "$work/debian/$package.substvars"
done

# Programs that link to libquendle.so.1 depend on the library package through its shlibs.
library_root=$work/debian/libquendle1
printf 'libquendle 1 libquendle1 (>= %s)\n' "$version" > "$library_root/DEBIAN/shlibs"
printf 'activate-noawait ldconfig\n' > "$library_root/DEBIAN/triggers"

cd "$work"
dpkg-gensymbols -plibquendle1 -Pdebian/libquendle1 -Odebian/libquendle1/DEBIAN/symbols -q
sed -i '1a * Build-Depends-Package: libquendle-dev' debian/libquendle1/DEBIAN/symbols
dpkg-shlibdeps -Tdebian/libquendle1.substvars debian/libquendle1/usr/lib/"$multiarch"/libquendle.so.*.*
dpkg-shlibdeps -Tdebian/pixveil.substvars debian/pixveil/usr/bin/*
for package in libquendle1 libquendle-dev pixveil; do
  root=debian/$package
  dpkg-gencontrol -p"$package" -P"$root" -T"debian/$package.substvars" -fdebian/files
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) \
    > "$root/DEBIAN/md5sums"
  chmod 644 "$root"/DEBIAN/*
  dpkg-deb --root-owner-group -Zxz --build "$root" "$output" >/dev/null
done
ls "$output"/*_"$version"_*.deb
