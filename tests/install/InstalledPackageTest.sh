#!/usr/bin/env bash
# The engine as an outside program meets it: the library component installed under a fresh
# prefix, the example of examples/convert-buffer built against it twice (through find_package
# and through pkg-config, with the compiler and flags of this build) and run on a page, whose
# text must be what velmara-cli writes for it.
#
# Usage: InstalledPackageTest.sh BUILD_DIR SOURCE_DIR CLI CXX "CXX_FLAGS" "LINKER_FLAGS"
set -euo pipefail
build=$1 source=$2 cli=$3 cxx=$4 cxxflags=$5 ldflags=$6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --component library --prefix "$prefix" > "$work/install.log"
for f in include/velmara/convert.h lib/cmake/Velmara/VelmaraConfig.cmake \
         lib/pkgconfig/velmara.pc lib/libvelmara_engine.a; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f" >&2; cat "$work/install.log" >&2; exit 1; }
done

: > "$work/empty.ini"
# A page in Shift-JIS with a reference, a list and a line that needs joining.
printf '<HTML><TITLE>\x8e\x52\x93\x63</TITLE>\r\n<P>A &amp; B<BR>\r\n<UL><LI>\x88\xea<LI>two</UL>\r\n' \
  > "$work/page.htm"
"$cli" --profile "$work/empty.ini" --entities - < "$work/page.htm" > "$work/expected.txt"

# Through the CMake package.
cmake -S "$source/examples/convert-buffer" -B "$work/cmake-build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" > "$work/configure.log" ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/cmake-build" > "$work/build.log" || { cat "$work/build.log" >&2; exit 1; }
"$work/cmake-build/convert_buffer" --entities < "$work/page.htm" > "$work/cmake.txt"
cmp "$work/expected.txt" "$work/cmake.txt" ||
  { echo "find_package build: the text differs from velmara-cli's" >&2; exit 1; }

# Through pkg-config.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046,SC2086
"$cxx" $cxxflags $(pkg-config --cflags velmara) "$source/examples/convert-buffer/convert_buffer.cpp" \
  -o "$work/pc-example" $ldflags $(pkg-config --libs velmara)
"$work/pc-example" --entities < "$work/page.htm" > "$work/pc.txt"
cmp "$work/expected.txt" "$work/pc.txt" ||
  { echo "pkg-config build: the text differs from velmara-cli's" >&2; exit 1; }
echo "installed package: find_package and pkg-config builds convert as velmara-cli does"
