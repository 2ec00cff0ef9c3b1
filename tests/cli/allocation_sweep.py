#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""allocation_sweep.py PELL LIBRARY [--stdin TEXT]... -- ARGUMENT...

Runs pell with the arguments once for every allocation it makes (malloc,
calloc, realloc, operator new, mmap), with the preloaded LIBRARY making that
allocation fail: first the n-th alone, then the n-th and every one after it
(memory that stays exhausted, so that neither the reserve nor the C
library's own buffers find any). The clean run is counted first, so that n
goes from 1 to the number of allocations it made. Each --stdin TEXT is one
line of standard input.

Every run must end by itself with status 0 or 1, never with a signal. Each
text's output is the clean one or as much of it as was made before, with
"Zu wenig Arbeitsspeicher.": for the listing, whole lines from its start and
that message of its own on standard error; for --json, one object per text
that is either the clean one or has the error, the text, and a part of the
clean fields. A failed read of standard input may end the batch, after the
texts before it. Where the n-th allocation alone fails, at most one text
differs from the clean run. No JSON line holds a raw C1 control."""
import json
import os
import resource
import subprocess
import sys
import tempfile

OUT_OF_MEMORY = "Zu wenig Arbeitsspeicher."
READ_FAILED = "pell: Lesen fehlgeschlagen: Zu wenig Arbeitsspeicher\n"


def run(pell, arguments, stdin, environment=None, limit=None):
    """Exit status, stdout and stderr of pell; limit caps its address space as ulimit -v does."""
    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    completed = subprocess.run([pell] + arguments, input=stdin, capture_output=True,
                               env=environment, timeout=60, check=False,
                               preexec_fn=limited if limit else None)
    return completed.returncode, completed.stdout.decode(), completed.stderr.decode()


# pell's options that change each text's run, alone and with a value.
RUN_FLAGS = ("--any-d", "--no-progress")
RUN_VALUED = ("--max-period", "--solutions", "--norm")


def texts_of(arguments, stdin_lines):
    """The texts the batch runs, in order, whether --json is given, and the
    other options that each text's run takes."""
    texts, json_mode, options_ended, options = [], False, False, []
    pending_value = False
    for argument in arguments:
        if pending_value:
            options.append(argument)
            pending_value = False
        elif not options_ended and argument == "--":
            options_ended = True
        elif not options_ended and argument == "--json":
            json_mode = True
        elif not options_ended and argument in RUN_FLAGS:
            options.append(argument)
        elif not options_ended and argument in RUN_VALUED:
            options.append(argument)
            pending_value = True
        elif argument == "-":
            texts.extend(stdin_lines)
        else:
            texts.append(argument)
    return texts, json_mode, options


def lines_of(text):
    return text.splitlines(keepends=True)


class Sweep:
    def __init__(self, pell, library, arguments, stdin_lines):
        self.pell, self.library, self.arguments = pell, library, arguments
        self.stdin = "".join(line + "\n" for line in stdin_lines).encode()
        self.texts, self.json, options = texts_of(arguments, stdin_lines)
        self.from_stdin = "-" in arguments
        mode = (["--json"] if self.json else []) + options
        # Each text alone, as the clean batch shows it.
        self.alone = [run(pell, mode + ["--", text], b"") for text in self.texts]
        self.failed = 0  # allocations failed so far

    def environment(self, failing, onward, count_file=None):
        environment = dict(os.environ, LD_PRELOAD=self.library, PELL_FAIL_ALLOCATION=str(failing),
                           PELL_FAIL_ONWARD="1" if onward else "0")
        if count_file:
            environment["PELL_ALLOCATION_COUNT"] = count_file
        return environment

    def counted_run(self, failing, onward):
        """The run, and the numbers of allocations it tried and that failed."""
        with tempfile.NamedTemporaryFile("r") as count_file:
            result = run(self.pell, self.arguments, self.stdin,
                         self.environment(failing, onward, count_file.name))
            counts = count_file.read().split()
            return result, (int(counts[0]), int(counts[1])) if counts else (0, 0)

    # The listing: each text gives whole lines from the start of its block
    # (after the empty line that separates it from an earlier listing), and
    # on standard error its clean message or the out-of-memory line; a text
    # cut short has the latter.
    def listing_fits(self, out, err, changed_limit):
        oom_line = OUT_OF_MEMORY + "\n"
        seen = set()

        def fits(index, out_at, err_at, listed, changed):
            key = (index, out_at, err_at, listed, changed)
            if key in seen:
                return False
            seen.add(key)
            if index == len(self.texts):
                return out_at == len(out) and err_at == len(err)
            if self.from_stdin and out_at == len(out) and err[err_at:] == READ_FAILED:
                return True
            _, block, message = self.alone[index]
            separated = ("\n" if listed and block else "") + block
            lines = lines_of(separated)
            for kept in range(len(lines) + 1):
                part = "".join(lines[:kept])
                if not out.startswith(part, out_at):
                    break
                for told in (message, oom_line):
                    if (kept < len(lines) and told != oom_line) or not err.startswith(told, err_at):
                        continue
                    deviates = kept < len(lines) or told != message
                    if deviates and changed == changed_limit:
                        continue
                    if fits(index + 1, out_at + len(part), err_at + len(told), listed or kept > 0,
                            changed + deviates):
                        return True
            return False

        return fits(0, 0, 0, False, 0)

    # --json: one line per text, the clean object or one with the error, the
    # text and some of the other clean fields in their order, with the clean
    # values; U+0080 ... U+009F escaped.
    def json_fits(self, out, err, changed_limit):
        if any(0x80 <= ord(character) <= 0x9F for character in out):
            return False
        lines = out.splitlines()
        stopped = self.from_stdin and err == READ_FAILED
        if err and not stopped:
            return False
        if len(lines) != len(self.texts) and not (stopped and len(lines) < len(self.texts)):
            return False
        changed = 0
        for line, (_, clean, _) in zip(lines, self.alone):
            if line == clean.rstrip("\n"):
                continue
            changed += 1
            record = json.loads(line)
            if record.pop("error", None) != OUT_OF_MEMORY:
                return False
            clean_record = json.loads(clean)
            if record.get("text") != clean_record["text"]:
                return False
            keys = [key for key in clean_record if key in record]
            if list(record) != keys or any(record[key] != clean_record[key] for key in keys):
                return False
        return changed <= changed_limit

    def check(self, failing, onward, clean):
        result, (_, failed) = self.counted_run(failing, onward)
        self.failed += failed
        where = "allocation %d%s" % (failing, " onward" if onward else "")
        return self.judge(result, clean, where, len(self.texts) if onward else 1)

    def judge(self, result, clean, where, changed_limit):
        """None when the run ended as it may, else what went wrong."""
        status, out, err = result
        if status not in (0, 1):
            return "%s: exit status %d, stderr %r" % (where, status, err[-300:])
        if (status, out, err) == clean:
            return None
        if status != 1:
            return "%s: output differs from the clean run, exit status %d" % (where, status)
        fits = self.json_fits if self.json else self.listing_fits
        if not fits(out, err, changed_limit):
            return "%s: output not made of the clean run's\nstdout %r\nstderr %r" % (where, out, err)
        return None


def main():
    pell, library = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    stdin_lines = []
    while rest and rest[0] == "--stdin":
        stdin_lines.append(rest[1])
        rest = rest[2:]
    assert rest and rest[0] == "--", __doc__
    sweep = Sweep(pell, library, rest[1:], stdin_lines)
    clean, (allocations, _) = sweep.counted_run(0, False)
    fits = sweep.json_fits if sweep.json else sweep.listing_fits
    if clean[0] not in (0, 1) or not fits(clean[1], clean[2], 0):
        print("FAIL: the clean run is not made of its texts' runs alone", file=sys.stderr)
        return 1
    faults = []
    runs = 0
    for onward in (False, True):
        for failing in range(1, allocations + 1):
            runs += 1
            fault = sweep.check(failing, onward, clean)
            if fault:
                faults.append(fault)
    print("pell %s: %d allocations, %d runs, %d allocations failed, %d faults" % (
        " ".join(rest[1:]), allocations, runs, sweep.failed, len(faults)))
    for fault in faults:
        print("FAIL: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
