#!/usr/bin/env bash
# The Debian package as a user gets it: written by cpack from this build's install rules (no
# rebuild) into a temporary directory, its file list and control fields read with dpkg-deb, then
# unpacked and its velmara-cli run on a page, whose text must be what the build's velmara-cli
# writes for it. Exits 77 (skipped) when dpkg-deb or dpkg-shlibdeps is missing.
#
# Usage: DebPackageTest.sh BUILD_DIR CLI
set -euo pipefail
build=$1 cli=$2

for tool in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev; do
  if ! command -v "${tool%%:*}" > /dev/null; then
    echo "skipped: ${tool%%:*} is missing (Debian's package ${tool#*:} holds it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/velmara_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  { echo "cpack wrote no single velmara_VERSION_ARCH.deb:" >&2; ls "$work/out" >&2; exit 1; }
deb=${debs[0]}

# The listed files: the programs, the manual page, the desktop entry, the icon, the help page and
# the docs; none of the library component.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' > "$work/files"
for f in /usr/bin/velmara /usr/bin/velmara-cli /usr/share/man/man1/velmara-cli.1 \
         /usr/share/applications/velmara.desktop /usr/share/icons/hicolor/32x32/apps/velmara.png \
         /usr/share/velmara/velmara.html /usr/share/doc/velmara/README.md; do
  grep -qxF "$f" "$work/files" || { echo "not in the package: $f" >&2; cat "$work/files" >&2; exit 1; }
done
if grep -E '^/usr/(include|lib)/' "$work/files" | grep -v '/$'; then
  echo "the library component is in the package" >&2
  exit 1
fi

# The control fields: the name, and a Depends line that dpkg-shlibdeps filled with Qt 6's packages.
dpkg-deb -I "$deb" > "$work/info"
grep -qE '^ Package: velmara$' "$work/info" || { cat "$work/info" >&2; exit 1; }
grep -E '^ Depends: ' "$work/info" | grep -qE 'libqt6widgets6' ||
  { echo "no Depends line naming Qt 6's packages:" >&2; cat "$work/info" >&2; exit 1; }

# The unpacked programs run.
dpkg-deb -x "$deb" "$work/root"
unpacked="$work/root/usr/bin/velmara-cli"
"$unpacked" --version | grep -q . || { echo "velmara-cli --version printed nothing" >&2; exit 1; }
cmp <("$unpacked" --version) <("$cli" --version) ||
  { echo "the unpacked velmara-cli reports another version" >&2; exit 1; }
: > "$work/empty.ini"
# A page in Shift-JIS with a reference, a list and a line that needs joining.
printf '<HTML><TITLE>\x8e\x52\x93\x63</TITLE>\r\n<P>A &amp; B<BR>\r\n<UL><LI>\x88\xea<LI>two</UL>\r\n' \
  > "$work/page.htm"
"$cli" --profile "$work/empty.ini" --entities - < "$work/page.htm" > "$work/expected.txt"
"$unpacked" --profile "$work/empty.ini" --entities - < "$work/page.htm" > "$work/unpacked.txt"
[ -s "$work/expected.txt" ] || { echo "the build's velmara-cli wrote no text" >&2; exit 1; }
cmp "$work/expected.txt" "$work/unpacked.txt" ||
  { echo "the unpacked velmara-cli converts the page otherwise" >&2; exit 1; }
echo "Debian package: $(basename "$deb"), $(grep -E '^ Depends: ' "$work/info" | sed 's/^ //')"
