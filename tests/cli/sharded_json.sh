#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# sharded_json.sh PELL
#
# Runs a batch of D once serially and once split into blocks of lines, each
# block run by a pell process of its own under GNU parallel (-k keeps the
# blocks' order), and checks that the two JSON outputs are the same bytes.
# The batch holds rejected texts, squares, a negative D and a period beyond
# the solver, so that every kind of record crosses a block's edge.
set -euo pipefail
pell=$1

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
{
  seq 2 3000
  printf '%s\n' abc -5 '' 6938779 2147483647 '$3D' ' 61' 1018879
} >"$folder/batch"

"$pell" --json - <"$folder/batch" >"$folder/serial" || true
[[ $(wc -l <"$folder/serial") == $(wc -l <"$folder/batch") ]] || {
  echo "FAIL: the serial run did not give one line per text" >&2
  exit 1
}
# Each job's exit status is 1 where its block holds a failed run.
parallel --will-cite -k --pipe -N 250 -j 2 "$pell" --json - <"$folder/batch" >"$folder/sharded" || true
if ! cmp "$folder/serial" "$folder/sharded"; then
  echo "FAIL: the sharded JSON differs from the serial run" >&2
  exit 1
fi
echo "$(wc -l <"$folder/sharded") records, sharded and serial the same"
