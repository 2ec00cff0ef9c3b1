#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_deb_package.sh BUILD_DIR VERSION WINDOW_BUILT
#
# Builds the Debian package from BUILD_DIR into a temporary folder, checks its
# control fields and contents, unpacks it with dpkg -x and checks what a user
# gets: the menu entry, the icon, the man page and a run of the unpacked pell.
# WINDOW_BUILT is 1 when the build tree has the window program.
set -uo pipefail

build_dir=$1
version=$2
window_built=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- build the package ------------------------------------------------------
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB did not build the package"
  exit 1
fi
deb="$work/out/pellsche-gleichung_${version}_amd64.deb"
if [[ ! -f $deb ]]; then
  cat "$work/cpack.log"
  ls -l "$work/out"
  echo "FAIL: no package $(basename "$deb")"
  exit 1
fi

# --- control fields ---------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }

while read -r name expected; do
  actual=$(field "$name")
  [[ $actual == "$expected" ]] || fail "control field $name is '$actual', expected '$expected'"
done <<TABLE
Package pellsche-gleichung
Version $version
Architecture amd64
Section math
TABLE

maintainer=$(field Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\ ]+@[^\>\ ]+\>$ ]] || fail "Maintainer '$maintainer' is not 'Name <address>'"
[[ -n $(field Description) ]] || fail "Description is empty"

# dpkg-shlibdeps names the package of every library the programs link.
depends=$(field Depends)
required_depends=(libc6 libstdc++6)
if [[ $window_built == 1 ]]; then
  required_depends+=(libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins)
elif [[ $depends == *libqt6* ]]; then
  fail "Depends names Qt without the window program: $depends"
fi
for package in "${required_depends[@]}"; do
  [[ ", $depends," =~ [,\ ]${package//+/\\+}[\ ,] ]] || fail "Depends lacks $package: $depends"
done

# --- contents: exactly these files, nothing from the build tree besides -----
expected_files=(./usr/bin/pell ./usr/share/man/man1/pell.1.gz)
if [[ $window_built == 1 ]]; then
  expected_files+=(./usr/bin/pellsche-gleichung
                   ./usr/share/applications/pellsche-gleichung.desktop
                   ./usr/share/icons/hicolor/scalable/apps/pellsche-gleichung.svg)
fi
actual_files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
wanted_files=$(printf '%s\n' "${expected_files[@]}" | sort)
[[ $actual_files == "$wanted_files" ]] ||
  fail "package files differ from the expected list:"$'\n'"$(diff <(echo "$wanted_files") <(echo "$actual_files"))"

root="$work/root"
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x could not unpack the package"; exit 1; }

# --- the command-line twin runs from the unpacked tree ----------------------
pell="$root/usr/bin/pell"
if [[ -x $pell ]]; then
  printf '%s\n' \
    "D = 61" \
    "" \
    "Kettenbruch Wurzel(D) = " \
    "[7, 1; 4; 3; 1; 2; 2; 1; 3; 4; 1; 14; ]" \
    "Periodenlänge = 11" \
    "" \
    "Kleinste Lösung der Pellschen Gleichung" \
    " x = " \
    "  1766319049    " \
    " y = " \
    "  226153980    " >"$work/pell-61.expected"
  "$pell" 61 >"$work/pell-61.out" 2>"$work/pell-61.err"
  status=$?
  [[ $status == 0 ]] || fail "usr/bin/pell 61 exited with $status: $(cat "$work/pell-61.err")"
  [[ ! -s "$work/pell-61.err" ]] || fail "usr/bin/pell 61 wrote to stderr: $(cat "$work/pell-61.err")"
  diff -u "$work/pell-61.expected" "$work/pell-61.out" >"$work/pell-61.diff" ||
    fail "usr/bin/pell 61 printed other lines (| marks the line ends):"$'\n'"$(sed 's/$/|/' "$work/pell-61.diff")"
else
  fail "usr/bin/pell is missing or not executable"
fi

# --- man page ----------------------------------------------------------------
man_page="$root/usr/share/man/man1/pell.1.gz"
if gzip -t "$man_page" 2>/dev/null; then
  zcat "$man_page" | grep -q '^\.TH PELL 1 .*pellsche-gleichung '"$version" ||
    fail "pell.1.gz has no '.TH PELL 1' heading with the version $version"
  ! zcat "$man_page" | grep -q '@[A-Z_]*@' || fail "pell.1.gz has an unreplaced @VARIABLE@"
else
  fail "usr/share/man/man1/pell.1.gz is missing or not gzip"
fi

# --- window, menu entry and icon ---------------------------------------------
if [[ $window_built == 1 ]]; then
  [[ -x $root/usr/bin/pellsche-gleichung ]] || fail "usr/bin/pellsche-gleichung is missing or not executable"

  desktop="$root/usr/share/applications/pellsche-gleichung.desktop"
  if [[ -f $desktop ]]; then
    report=$(desktop-file-validate "$desktop" 2>&1)
    status=$?
    [[ $status == 0 && -z $report ]] || fail "desktop-file-validate: $report"

    entry() { sed -n "s/^$1=//p" "$desktop"; }
    while IFS='|' read -r key expected; do
      actual=$(entry "$key")
      [[ $actual == "$expected" ]] || fail "desktop entry $key is '$actual', expected '$expected'"
    done <<'TABLE'
Type|Application
Name|Pellsche Gleichung
Exec|pellsche-gleichung
Icon|pellsche-gleichung
Categories|Education;Math;
TABLE
    [[ -n $(entry Comment) ]] || fail "desktop entry has no Comment"
  else
    fail "usr/share/applications/pellsche-gleichung.desktop is missing"
  fi

  icon="$root/usr/share/icons/hicolor/scalable/apps/pellsche-gleichung.svg"
  if [[ -f $icon ]]; then
    # Well-formed XML whose root is an SVG element with a view box to scale.
    python3 - "$icon" <<'PY' || fail "the icon is not a scalable SVG image"
import sys
import xml.etree.ElementTree as ElementTree

root = ElementTree.parse(sys.argv[1]).getroot()
if root.tag != "{http://www.w3.org/2000/svg}svg" or not root.get("viewBox"):
    sys.exit(f"root element {root.tag} with viewBox {root.get('viewBox')!r}")
PY
  else
    fail "the icon pellsche-gleichung.svg is missing"
  fi
fi

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") checked"
