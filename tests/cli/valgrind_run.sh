#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# valgrind_run.sh PELL STATUS ARGUMENT...
#
# Runs PELL with the arguments under valgrind's memcheck: no invalid access,
# no use of an uninitialised value, no leaked block, and the program's own
# exit status STATUS. valgrind reports its findings with exit status 99, not 1, because 1
# is what the program itself returns for a rejected text or a negative D. The
# lines must also be those of the same run without valgrind.
set -uo pipefail
pell=$1 expected=$2
shift 2

out=$(mktemp) native=$(mktemp)
trap 'rm -f "$out" "$native"' EXIT

valgrind -q --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
  --error-exitcode=99 "$pell" "$@" </dev/null >"$out"
status=$?
if ((status == 99)); then
  echo "FAIL: valgrind found errors or leaks for pell $*" >&2
  exit 1
fi
if ((status != expected)); then
  echo "FAIL: exit status $status for pell $*, expected $expected" >&2
  exit 1
fi
"$pell" "$@" </dev/null >"$native" 2>/dev/null
cmp -s "$out" "$native" || {
  echo "FAIL: the lines under valgrind differ from the lines without it" >&2
  exit 1
}
