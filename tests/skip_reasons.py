# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""What a Python test needs of the machine: where it is missing, the test
says which and is skipped (77), so every machine runs the same tests."""

import os
import shutil
import sys


def skip_without(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool, file=sys.stderr)
            sys.exit(77)


def skip_without_a_terminal():
    try:
        master, slave = os.openpty()
        os.close(master)
        os.close(slave)
    except OSError as error:
        print("skipped: no pseudo-terminal can be made here (%s)" % error, file=sys.stderr)
        sys.exit(77)
