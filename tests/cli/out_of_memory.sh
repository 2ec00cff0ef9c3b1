#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# out_of_memory.sh PELL LIMIT D MODE
#
# Runs PELL on D with its address space limited to LIMIT bytes and checks how
# the run ends. MODE "listing": it must fail with exhausted memory after the
# continued fraction, so stdout is exactly the listing (header, expansion,
# period length, empty line) and stderr is "Zu wenig Arbeitsspeicher.".
# MODE "any": it may succeed or fail with exhausted memory anywhere after the
# listing, but it ends by itself with exit status 0 or 1 and never writes a
# line that is not one of the run's own. MODE "complete": as "any", and the
# run must succeed.
set -uo pipefail
pell=$1 limit=$2 d=$3 mode=$4

fail() {
  echo "FAIL (limit $limit, D = $d): $*" >&2
  exit 1
}

# The listing, worked out again here with 64-bit shell arithmetic from
# P(i+1) = a(i)·Q(i) - P(i), Q(i+1) = (D - P(i+1)²) / Q(i), a(i) = (a0 + P(i)) / Q(i).
expected_listing() {
  local a0=0 p q t n=0 line
  while (((a0 + 1) * (a0 + 1) <= d)); do ((a0 += 1)); done
  printf 'D = %s\n\nKettenbruch Wurzel(D) = \n' "$d"
  line="[$a0, "
  p=$a0 q=$((d - a0 * a0)) t=$a0
  if ((q > 0)); then
    while ((t != 2 * a0)); do
      t=$(((a0 + p) / q))
      line+="$t; "
      ((n += 1))
      if ((${#line} > 60)); then
        printf '%s\n' "$line"
        line=
      fi
      p=$((t * q - p))
      q=$(((d - p * p) / q))
    done
  fi
  printf '%s]\nPeriodenlänge = %d\n\n' "$line" "$n"
}

out=$(mktemp) err=$(mktemp) listing=$(mktemp)
trap 'rm -f "$out" "$err" "$listing"' EXIT
LC_ALL=C expected_listing >"$listing"

prlimit --as="$limit" "$pell" "$d" >"$out" 2>"$err"
status=$?
echo "limit $limit: exit status $status, $(wc -l <"$out") lines, stderr: $(head -c 200 "$err")"

((status == 0 || status == 1)) || fail "exit status $status (a crash or a signal)"
if ((status == 1)); then
  [[ $(cat "$err") == "Zu wenig Arbeitsspeicher." ]] || fail "stderr is not the out-of-memory message"
else
  [[ ! -s $err ]] || fail "stderr not empty after a successful run"
fi

listing_lines=$(wc -l <"$listing")
head -n "$listing_lines" "$out" | cmp -s - "$listing" ||
  fail "stdout does not begin with the listing of D"

if [[ $mode == listing ]]; then
  ((status == 1)) || fail "the run did not fail"
  cmp -s "$out" "$listing" || fail "stdout holds more than the listing"
  exit 0
fi

# After the listing: the solution lines in their order, whole lines only.
# A failed run may stop anywhere among them; a successful one ends with y's digits.
digit_line='^  [0-9]{1,10}( [0-9]{0,10}){4}$'
expect=heading y_digits=0
while IFS= read -r line; do
  case $expect in
    heading) [[ $line == "Kleinste Lösung der Pellschen Gleichung" ]] || fail "unexpected line: $line"; expect=x ;;
    x) [[ $line == " x = " ]] || fail "unexpected line: $line"; expect=xdigits ;;
    xdigits)
      if [[ $line == " y = " ]]; then expect=ydigits
      else [[ $line =~ $digit_line ]] || fail "malformed digit line: $line"; fi ;;
    ydigits) [[ $line =~ $digit_line ]] || fail "malformed digit line: $line"; y_digits=1 ;;
  esac
done < <(tail -n +"$((listing_lines + 1))" "$out")
if ((status == 0)); then
  ((y_digits)) || fail "a successful run without the digits of y"
fi
if [[ $mode == complete ]]; then
  ((status == 0)) || fail "the run did not complete"
fi
