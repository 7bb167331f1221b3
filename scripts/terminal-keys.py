#!/usr/bin/env python3
"""Runs a command on a terminal of its own, in this one, and writes the
Home and End keys as Wine's console reads them.

Usage: scripts/terminal-keys.py command [argument...]

tmux, screen and the Linux console send Home as ESC [ 1 ~ and End as
ESC [ 4 ~ (rxvt: ESC [ 7 ~ and ESC [ 8 ~), which Wine's console takes for
a key of no name; it knows the ESC [ H and ESC [ F of xterm. Between the
two terminals every other byte passes unchanged, and the window's size
follows this one's. When standard input or output is not a terminal, the
command runs directly. The exit code is the command's.
"""

import errno
import fcntl
import os
import pty
import select
import signal
import sys
import termios
import tty

HOME, END = b"\x1b[H", b"\x1b[F"
REWRITES = {b"\x1b[1~": HOME, b"\x1b[7~": HOME, b"\x1b[4~": END, b"\x1b[8~": END}
# How long a read that ends inside one of those sequences waits for the rest.
HOLD_SECONDS = 0.05


def rewrite(data):
    """The keys with Home and End rewritten, and the end of the data that may
    begin one of those sequences and is kept back for the next read."""
    for old, new in REWRITES.items():
        data = data.replace(old, new)
    for length in (3, 2):
        tail = data[-length:]
        if len(tail) == length and any(old.startswith(tail) for old in REWRITES):
            return data[:-length], tail
    return data, b""


def copy_window_size(source, target):
    size = fcntl.ioctl(source, termios.TIOCGWINSZ, b"\0" * 8)
    fcntl.ioctl(target, termios.TIOCSWINSZ, size)


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def relay(command):
    pid, terminal = pty.fork()
    if pid == 0:
        try:
            os.execvp(command[0], command)
        except OSError as error:
            print(f"terminal-keys.py: cannot run {command[0]}: {error.strerror}", file=sys.stderr)
            os._exit(127)
    keyboard, screen = sys.stdin.fileno(), sys.stdout.fileno()
    copy_window_size(keyboard, terminal)
    signal.signal(signal.SIGWINCH, lambda *_: copy_window_size(keyboard, terminal))
    saved = termios.tcgetattr(keyboard)
    tty.setraw(keyboard)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    sources = [keyboard, terminal]
    held = b""
    status = None
    try:
        while status is None:
            ready, _, _ = select.select(sources, [], [], HOLD_SECONDS if held else 0.2)
            if keyboard in ready:
                keys = os.read(keyboard, 4096)
                if not keys:
                    sources.remove(keyboard)
                sent, held = rewrite(held + keys)
                write_all(terminal, sent)
            elif held:
                write_all(terminal, held)
                held = b""
            if terminal in ready:
                try:
                    write_all(screen, os.read(terminal, 65536))
                except OSError as error:
                    if error.errno != errno.EIO:
                        raise
            ended, code = os.waitpid(pid, os.WNOHANG)
            if ended:
                status = code
        # What the command wrote just before it ended.
        while select.select([terminal], [], [], 0)[0]:
            try:
                output = os.read(terminal, 65536)
            except OSError:
                break
            if not output:
                break
            write_all(screen, output)
    finally:
        termios.tcsetattr(keyboard, termios.TCSAFLUSH, saved)
    return os.waitstatus_to_exitcode(status)


def main(command):
    if not command:
        sys.exit(__doc__.strip().splitlines()[3])
    if not (os.isatty(0) and os.isatty(1)):
        try:
            os.execvp(command[0], command)
        except OSError as error:
            sys.exit(f"terminal-keys.py: cannot run {command[0]}: {error.strerror}")
    code = relay(command)
    # A command ended by a signal: end the same way.
    if code < 0:
        signal.signal(-code, signal.SIG_DFL)
        os.kill(os.getpid(), -code)
    sys.exit(code)


if __name__ == "__main__":
    main(sys.argv[1:])
