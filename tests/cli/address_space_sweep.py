#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""address_space_sweep.py PELL -- ARGUMENT...

Runs pell with the arguments under a limit on its address space, as
`ulimit -v` sets it, from the smallest limit at which the program loads at
all upward: in steps of 4 KiB over the first MiB, where the C library and the
C++ library make their own reserves, then in steps of 256 KiB up to the limit
at which the run completes as without a limit. At every limit the run must
end by itself with status 0 or 1 and an output made of the clean run's, as
allocation_sweep.py checks it, any number of texts cut short. Some limit below
1 GiB must let the run complete: a sweep that never gets there has not shown
how the run ends when memory suffices. From there on, every limit up to
512 MiB in steps of 25 MiB must let it complete too: more room never makes
a run fail (threads that each reserve address space for a heap of their own
once did, at 125 MiB after 100 MiB had been enough)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from allocation_sweep import Sweep, run  # noqa: E402

KIB = 1024
LOADER_FAILED = 127
# The highest limit swept [KiB]; every run swept here completes far below it.
CEILING_KIB = 1024 * KIB
# The limits above the first that completes: up to this one, in these steps [KiB].
ABOVE_KIB = 512 * KIB
ABOVE_STEP_KIB = 25 * KIB


def loads(pell, limit_kib):
    return run(pell, ["--version"], b"", limit=limit_kib * KIB)[0] != LOADER_FAILED


def smallest_loading_limit(pell):
    """The smallest limit [KiB] under which pell starts, to 4 KiB."""
    low, high = 4, CEILING_KIB
    assert loads(pell, high), "pell does not start under ulimit -v %d" % high
    while high - low > 4:
        middle = (low + high) // 2
        if loads(pell, middle):
            high = middle
        else:
            low = middle
    return high


def main():
    pell = sys.argv[1]
    assert sys.argv[2] == "--", __doc__
    arguments = sys.argv[3:]
    sweep = Sweep(pell, None, arguments, [])
    clean = run(pell, arguments, b"")
    start = smallest_loading_limit(pell)
    limit, runs, faults, completed = start, 0, [], None
    while limit < CEILING_KIB:
        result = run(pell, arguments, b"", limit=limit * KIB)
        runs += 1
        fault = sweep.judge(result, clean, "ulimit -v %d" % limit, len(sweep.texts))
        if fault:
            faults.append(fault)
        if result == clean:
            completed = limit
            break
        limit += 4 if limit < start + KIB else 256
    if completed is None:
        faults.append("no limit from ulimit -v %d up to %d lets the run complete as without one"
                      % (start, CEILING_KIB))
    else:
        for above in range(completed + ABOVE_STEP_KIB, ABOVE_KIB + 1, ABOVE_STEP_KIB):
            runs += 1
            if run(pell, arguments, b"", limit=above * KIB) != clean:
                faults.append("ulimit -v %d: the run does not complete, though it did at %d"
                              % (above, completed))
    ending = ("completes at %d" % completed if completed else
              "does not complete below %d" % CEILING_KIB)
    print("pell %s: loads from ulimit -v %d, %s, %d runs, %d faults" % (
        " ".join(arguments), start, ending, runs, len(faults)))
    for fault in faults:
        print("FAIL: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
