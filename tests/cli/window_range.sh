#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# window_range.sh PELL
#
# The listing and the JSON of every D from 0 to 30000 are the bytes they were
# before pell took D beyond 32 bits, with --any-d and without: the digests
# below are those of the outputs of the version before, whose lines are the
# window's.
set -euo pipefail
pell=$1

readonly kListingDigest=778c04f1a6c89b6baa90637a2040537bc89b41942831f0e6970fff7ab3bc44af
readonly kJsonDigest=fc0cdc0249126df908d46ca91b9068896d72554aa65ec62788bba0f87dfbc6ad

status=0
check() {
  local name=$1 expected=$2
  shift 2
  local actual
  actual=$(seq 0 30000 | "$@" | sha256sum | cut -d' ' -f1)
  if [[ $actual != "$expected" ]]; then
    echo "FAIL: $name: sha256 $actual, expected $expected" >&2
    status=1
  fi
}
check listing "$kListingDigest" "$pell" -
check "listing with --any-d" "$kListingDigest" "$pell" --any-d -
check json "$kJsonDigest" "$pell" --json -
check "json with --any-d" "$kJsonDigest" "$pell" --any-d --json -
exit "$status"
