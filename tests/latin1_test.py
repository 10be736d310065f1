#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""In a locale whose character set is ISO-8859-1 or ISO-8859-15, the game
writes ä and ö as that set's bytes: every seed script's transcript is the
UTF-8 one in that character set. In the C locale it stays UTF-8.
  latin1_test.py BINARY SEEDS
Exits 77, skipped, where the locales cannot be made."""

import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

SETS = ["ISO-8859-1", "ISO-8859-15"]


def make_locale(work, charset):
    path = os.path.join(work, "fi_FI." + charset)
    # localedef warns of nothing that matters here, and its status says so.
    subprocess.run(["localedef", "-i", "fi_FI", "-f", charset, path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return os.path.exists(os.path.join(path, "LC_CTYPE"))


# The environment without any locale of its own, which each run adds to.
WITHOUT_LOCALE = {key: value for key, value in os.environ.items() if not key.startswith("LC_") and key != "LANG"}


def play(binary, script, **environment):
    env = {**WITHOUT_LOCALE, **environment}
    return subprocess.run([binary], input=script, stdout=subprocess.PIPE, env=env, check=False).stdout


def check_seed(binary, work, seed):
    with open(seed, "rb") as file:
        script = file.read()
    utf8 = play(binary, script)
    differences = []
    for charset in SETS:
        shown = play(binary, script, LOCPATH=work, LC_ALL="fi_FI." + charset)
        if shown != utf8.decode("utf-8").encode(charset):
            differences.append(f"{os.path.basename(seed)} in {charset} differs")
    if play(binary, script, LC_ALL="C") != utf8:
        differences.append(f"{os.path.basename(seed)} in the C locale differs")
    return differences


def main():
    binary, seeds = sys.argv[1], sys.argv[2]
    if shutil.which("localedef") is None:
        print("localedef not found: skipped")
        return 77
    work = tempfile.mkdtemp()
    try:
        with concurrent.futures.ThreadPoolExecutor() as pool:
            made = list(pool.map(lambda charset: make_locale(work, charset), SETS))
        for charset, was_made in zip(SETS, made):
            if not was_made:
                print(f"the locale fi_FI.{charset} cannot be made here (Debian: locales): skipped")
                return 77
        paths = sorted(os.path.join(seeds, name) for name in os.listdir(seeds))
        # The seeds shared among the cores, twenty at a time.
        with concurrent.futures.ProcessPoolExecutor() as workers:
            found = workers.map(check_seed, [binary] * len(paths), [work] * len(paths), paths, chunksize=20)
            differences = [difference for seed_differences in found for difference in seed_differences]
    finally:
        shutil.rmtree(work)
    for difference in differences:
        print(difference, file=sys.stderr)
    if differences:
        return 1
    print(f"every transcript of {len(paths)} seeds in ISO-8859-1 and ISO-8859-15 as in UTF-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
