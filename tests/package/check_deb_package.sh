#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_deb_package.sh BUILD_DIR SOURCE_DIR VERSION PACKAGE APPSTREAM_ID
#
# Builds the Debian package PACKAGE (pell or pellsche-gleichung) from BUILD_DIR
# into a temporary folder and checks it with the tools users' systems use:
# lintian, dpkg, man, desktop-file-validate and appstreamcli. Then it unpacks
# the package with dpkg -x and checks what a user gets.
set -uo pipefail

build_dir=$1
source_dir=$2
version=$3
package=$4
appstream_id=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- what each package holds -------------------------------------------------
doc=./usr/share/doc/$package
case $package in
  pell)
    expected_files=(./usr/bin/pell ./usr/share/man/man1/pell.1.gz)
    man_pages=(pell)
    ;;
  pellsche-gleichung)
    expected_files=(./usr/bin/pellsche-gleichung
                    ./usr/share/applications/pellsche-gleichung.desktop
                    ./usr/share/icons/hicolor/scalable/apps/pellsche-gleichung.svg
                    ./usr/share/man/man1/pellsche-gleichung.1.gz
                    "./usr/share/metainfo/$appstream_id.metainfo.xml")
    man_pages=(pellsche-gleichung)
    ;;
  *)
    echo "FAIL: unknown package $package"
    exit 1
    ;;
esac
expected_files+=("$doc/copyright" "$doc/changelog.gz")
overrides=./usr/share/lintian/overrides/$package
if [[ -f $source_dir/packaging/$package.lintian-overrides ]]; then
  expected_files+=("$overrides")
fi

# --- build the package ------------------------------------------------------
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -D CPACK_COMPONENTS_ALL="$package" \
  -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB did not build the package"
  exit 1
fi
deb="$work/out/${package}_${version}_amd64.deb"
if [[ ! -f $deb ]]; then
  cat "$work/cpack.log"
  ls -l "$work/out"
  echo "FAIL: no package $(basename "$deb")"
  exit 1
fi

# --- Debian's own checker -----------------------------------------------------
# No error and no warning. Lintian reports a missing hardening flag only as
# information, but the programs are built hardened, so those count too.
if ! lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian found errors or warnings:"$'\n'"$(grep -v 'root privileges' "$work/lintian.log")"
fi
! grep '^I: .* hardening-' "$work/lintian.log" || fail "lintian finds the programs not hardened"

# --- control fields ---------------------------------------------------------
field() { dpkg-deb --field "$deb" "$1"; }

while read -r name expected; do
  actual=$(field "$name")
  [[ $actual == "$expected" ]] || fail "control field $name is '$actual', expected '$expected'"
done <<TABLE
Package $package
Version $version
Architecture amd64
Section math
TABLE

maintainer=$(field Maintainer)
[[ $maintainer =~ ^[^\<]+\ \<[^@\ ]+@[^\>\ ]+\>$ ]] || fail "Maintainer '$maintainer' is not 'Name <address>'"
[[ $(field Homepage) =~ ^https://[^\ ]+$ ]] || fail "Homepage '$(field Homepage)' is no https address"

# The names of the packages that installing this one brings in (apt installs
# recommended packages too), without versions and alternatives.
relations=$(for name in Pre-Depends Depends Recommends; do field "$name"; echo; done |
  tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)

if [[ $package == pell ]]; then
  # Only what pell links, found by dpkg-shlibdeps: no Qt for a server.
  wanted=$(printf '%s\n' libc6 libgcc-s1 libstdc++6)
  [[ $relations == "$wanted" ]] ||
    fail "pell's package brings in more than the C and C++ run-time libraries:"$'\n'"$relations"
else
  # Exactly what the window needs on X11: what it links, and what Qt loads at
  # run time there: the X11 platform plugin, the SVG image plugin for the
  # icon, Qt's German texts. The packages that hold the plugins on this
  # system, as dpkg knows them, must be among the dependencies.
  depends=$(field Depends | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | grep -v '^$' | sort -u)
  plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
  for plugin in platforms/libqxcb.so imageformats/libqsvg.so; do
    owner=$(dpkg-query -S "$plugins/$plugin" 2>/dev/null | cut -d: -f1)
    [[ -n $owner ]] || { fail "no package on this system holds $plugin"; continue; }
    grep -qx -- "$owner" <<<"$depends" || fail "Depends lacks $owner, which holds $plugin: $(field Depends)"
  done
  wanted=$(printf '%s\n' libc6 libgcc-s1 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 \
    libqt6svg6 qt6-svg-plugins qt6-translations-l10n | sort -u)
  [[ $depends == "$wanted" ]] ||
    fail "Depends is not exactly what the window needs on X11:"$'\n'"$(diff <(echo "$wanted") <(echo "$depends"))"
  # Wayland's platform plugin, which a Wayland session without X11 needs.
  recommends=$(field Recommends | tr ',' '\n' | sed -E 's/\(.*\)//; s/[[:space:]]//g' | grep -v '^$' | sort)
  [[ $recommends == "$(printf '%s\n' pell qt6-wayland)" ]] ||
    fail "Recommends is '$(field Recommends)', expected pell and qt6-wayland"
fi

# --- contents: exactly these files, nothing from the build tree besides -----
actual_files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
wanted_files=$(printf '%s\n' "${expected_files[@]}" | sort)
[[ $actual_files == "$wanted_files" ]] ||
  fail "package files differ from the expected list:"$'\n'"$(diff <(echo "$wanted_files") <(echo "$actual_files"))"

root="$work/root"
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x could not unpack the package"; exit 1; }

# --- lintian overrides, each with its reason on the comment line above -------
if [[ -f $root/$overrides ]]; then
  unexplained=$(awk '!/^#/ && NF && previous !~ /^#/ { print FILENAME ":" FNR ": " $0 } { previous = $0 }' \
    "$root/$overrides")
  [[ -z $unexplained ]] || fail "lintian overrides without a reason above them:"$'\n'"$unexplained"
fi

# --- copyright and changelog -------------------------------------------------
copyright=$root/$doc/copyright
if [[ -f $copyright ]]; then
  [[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    fail "copyright is not in Debian's machine-readable format"
  # The stand-alone MIT paragraph holds the text of LICENSE from its
  # permission notice on, indented by one space, empty lines as " .".
  sed -n '/^Permission/,$p' "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /' >"$work/license.expected"
  sed -n '/^License: MIT$/,/^$/p' "$copyright" | sed -n '/^ /p' >"$work/license.shipped"
  diff -u "$work/license.expected" "$work/license.shipped" >"$work/license.diff" ||
    fail "the copyright's MIT text differs from LICENSE:"$'\n'"$(cat "$work/license.diff")"
else
  fail "$doc/copyright is missing"
fi

changelog=$root/$doc/changelog.gz
if gzip -t "$changelog" 2>/dev/null; then
  zcat "$changelog" >"$work/changelog"
  newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
  [[ $newest == "$version" ]] || fail "the changelog's newest entry is '$newest', not $version"
else
  fail "$doc/changelog.gz is missing or not gzip"
fi

# --- man pages -----------------------------------------------------------------
for page in "${man_pages[@]}"; do
  man_page="$root/usr/share/man/man1/$page.1.gz"
  if gzip -t "$man_page" 2>/dev/null; then
    zcat "$man_page" | grep -q "^\.TH ${page^^}"' 1 .*pellsche-gleichung '"$version" ||
      fail "$page.1.gz has no '.TH ${page^^} 1' heading with the version $version"
    ! zcat "$man_page" | grep -q '@[A-Z_]*@' || fail "$page.1.gz has an unreplaced @VARIABLE@"
    warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "man warns on $page.1.gz:"$'\n'"$warnings"
  else
    fail "usr/share/man/man1/$page.1.gz is missing or not gzip"
  fi
done

# --- the command-line program runs from the unpacked tree -------------------
if [[ $package == pell ]]; then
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
fi

# --- window, menu entry, icon and software-centre metadata -------------------
if [[ $package == pellsche-gleichung ]]; then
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

  metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml' 2>/dev/null | head -n 1)
  if [[ -n $metainfo ]]; then
    # appstreamcli fails on errors and warnings; without the network it
    # leaves the screenshot's address unfetched.
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
      fail "appstreamcli validate --no-net:"$'\n'"$report"
    # What the validator cannot know: the entry it launches is the one
    # shipped, its file is named after its id, and it says what a software
    # centre shows of the program.
    python3 - "$metainfo" "$root" <<'PY' || fail "the metainfo does not describe the shipped window"
import os
import sys
import xml.etree.ElementTree as ElementTree

path, root = sys.argv[1:]
component = ElementTree.parse(path).getroot()
problems = []
launchable = component.findtext("launchable[@type='desktop-id']")
if not launchable or not os.path.isfile(os.path.join(root, "usr/share/applications", launchable)):
    problems.append(f"launchable {launchable!r} is no shipped desktop entry")
if os.path.basename(path) != f"{component.findtext('id')}.metainfo.xml":
    problems.append(f"file {os.path.basename(path)} is not named after the id")
if component.findtext("project_license") != "MIT":
    problems.append("project_license is not MIT")
if [c.text for c in component.iter("category")] != ["Education", "Math"]:
    problems.append("categories are not Education and Math")
if not component.findtext("screenshots/screenshot/image"):
    problems.append("no screenshot")
for name in ("name", "summary", "description"):
    element = component.find(name)
    if element is None or not "".join(element.itertext()).strip():
        problems.append(f"no {name}")
if problems:
    sys.exit("; ".join(problems))
PY
  else
    fail "usr/share/metainfo/ has no metainfo file"
  fi
fi

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package $(basename "$deb") checked"
