#!/usr/bin/env python3
"""Plays the demo in a fresh Xvfb and measures what a player's desktop pays for it.

    python3 bench/desktop/measure_desktop.py [--player PATH] [--game DIR] [--seconds N]

Defaults: build-bench/app/kelvane and build-bench/demo/game (a Release build:
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release && cmake --build build-bench).
Needs Xvfb and xdotool; libX11 and libXdamage are used through ctypes.

Printed, one table: launch to the first picture (the median of several first starts); then
for each state (title menu at rest, a page waiting with its marker, the same page with the
window hidden) the engine's and the X server's CPU in % of one core and the repaints per
second (damage events on the game window), each the median of N one-second windows (9 by
default), with the engine's CPU in the quietest of them beside it, and the part of it spent
by the engine's sound threads (the music's decoding and the sound device); the resident
memory; and the CPU and the repaints per second of the fade that opens the story, from its
first frame (every launch opens it: the median and the best).
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1024, 768


SOUND_THREADS = ("kelvane-sound", "SDLAudio")  # the music's decoding and the sound device


def cpu_seconds(pid, only_sound=False):
    """Time on a processor of all the process's threads (or of its sound threads only), to
    the nanosecond (the scheduler's own account: utime and stime come in 10 ms clock ticks,
    too coarse for an idle process)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            if only_sound:
                with open(f"/proc/{pid}/task/{task}/comm") as f:
                    if not f.read().startswith(SOUND_THREADS):
                        continue
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class X:
    """The few Xlib and XDamage calls the measurements need."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.c_void_p
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
        self.xlib.XGetPixel.restype = ctypes.c_ulong
        self.xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.xlib.XPending.argtypes = [ctypes.c_void_p]
        self.xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.dpy = None
        for _ in range(200):
            self.dpy = self.xlib.XOpenDisplay(display.encode())
            if self.dpy:
                break
            time.sleep(0.02)
        if not self.dpy:
            sys.exit(f"cannot open display {display}")
        self.root = self.xlib.XDefaultRootWindow(self.dpy)
        self.damage = None
        self.damage_event = 0
        name = ctypes.util.find_library("Xdamage") or "libXdamage.so.1"
        try:
            self.damage = ctypes.CDLL(name)
        except OSError:
            print("libXdamage not found: repaints are not counted", file=sys.stderr)

    def pixel(self, x, y):
        image = self.xlib.XGetImage(self.dpy, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)
        return self.xlib.XGetPixel(image, 0, 0) & 0xFFFFFF if image else 0

    def watch(self, window):
        if not self.damage:
            return
        event_base = ctypes.c_int()
        error_base = ctypes.c_int()
        self.damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                     ctypes.c_void_p]
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        if not self.damage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                                 ctypes.byref(error_base)):
            self.damage = None
            return
        self.damage_event = event_base.value  # XDamageNotify
        self.damage.XDamageCreate(self.dpy, window, 0)  # raw rectangles: one per repaint
        self.xlib.XSync(self.dpy, 0)

    def drain(self):
        """Forgets the events so far."""
        event = ctypes.create_string_buffer(192)
        self.xlib.XSync(self.dpy, 0)
        while self.xlib.XPending(self.dpy):
            self.xlib.XNextEvent(self.dpy, event)

    def count_damage(self, seconds, until_first=False):
        """Damage events on the watched window during the next `seconds`; with `until_first`,
        returns at the first one (1) or after `seconds` without any (0)."""
        event = ctypes.create_string_buffer(192)
        count = 0
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.xlib.XPending(self.dpy):
                self.xlib.XNextEvent(self.dpy, event)
                if int.from_bytes(event.raw[:4], "little") == self.damage_event:
                    count += 1
                    if until_first:
                        return count
            time.sleep(0.002)
        return count if self.damage else None


def main_window(display):
    """The id and origin of the 800 x 600 game window."""
    for _ in range(200):
        out = subprocess.run(["xwininfo", "-root", "-tree"], env={"DISPLAY": display},
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            if "800x600+" in line and '"Kelvane"' in line:
                geometry = line.split()[-2]  # 800x600+X+Y
                _, x, y = geometry.split("+")
                return int(line.split()[0], 16), int(x), int(y)
        time.sleep(0.02)
    sys.exit("the game window did not appear")


def measure(pids, x, windows):
    """CPU % of each pid, and of the engine's sound threads, and damage events per second:
    the medians over `windows` windows of one second, so that a moment when the machine is
    busy elsewhere does not count; and the engine's CPU % in the quietest of them, what the
    work itself costs."""
    cpu_rows = []
    sound = []
    rates = []
    for _ in range(windows):
        before = [cpu_seconds(p) for p in pids]
        sound_before = cpu_seconds(pids[0], only_sound=True)
        start = time.monotonic()
        x.drain()  # what happened before is not counted
        damage = x.count_damage(1.0)
        elapsed = time.monotonic() - start
        after = [cpu_seconds(p) for p in pids]
        sound.append(100 * (cpu_seconds(pids[0], only_sound=True) - sound_before) / elapsed)
        cpu_rows.append([100 * (b - a) / elapsed for a, b in zip(before, after)])
        rates.append(damage / elapsed if damage is not None else None)
    cpu = [statistics.median(column) for column in zip(*cpu_rows)]
    quietest = min(row[0] for row in cpu_rows)
    rate = statistics.median(rates) if rates[0] is not None else None
    return cpu, quietest, statistics.median(sound), rate


def open_story(x, display, pid, wx, wy):
    """Clicks NEW GAME on the title at rest and measures the fade that opens the story: CPU
    seconds and repaints per second, or None when no repaint came."""
    x.drain()
    subprocess.run(["xdotool", "mousemove", str(wx + 100), str(wy + 340), "click", "1"],
                   env={"DISPLAY": display}, check=True)
    # The fade lasts 0.8 s; its first frame comes once the scene's pictures are read, and it
    # is measured from there (reading them is not fading).
    if not x.count_damage(3.0, until_first=True):
        return None
    x.drain()  # the rest of that burst: the click's own repaints, before the first frame
    before = cpu_seconds(pid)
    start = time.monotonic()
    frames = x.count_damage(0.7)
    elapsed = time.monotonic() - start
    return (cpu_seconds(pid) - before) / elapsed, frames / elapsed


def end(player):
    """Ends the player as the desktop ends it, so that it lets go of its single-instance
    lock: a lock left behind would make the next launch take it over, a slower start."""
    player.terminate()
    try:
        player.wait(timeout=10)
    except subprocess.TimeoutExpired:
        player.kill()
        player.wait()


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--player", default=os.path.join(root, "build-bench/app/kelvane"))
    parser.add_argument("--game", default=os.path.join(root, "build-bench/demo/game"))
    parser.add_argument("--seconds", type=int, default=9,
                        help="seconds measured in each idle state (the median second counts)")
    parser.add_argument("--launches", type=int, default=9,
                        help="first starts timed to the first picture (the median counts)")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xwininfo"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed")

    number = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    display = f":{number}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                             "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    work = tempfile.mkdtemp(prefix="kelvane-desktop-")
    player = None
    try:
        x = X(display)
        background = x.pixel(SCREEN_W // 2, SCREEN_H // 2)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        launches = []
        fades = []
        rows = []
        launch_count = max(args.launches, 1)
        for launch in range(launch_count):
            if player is not None:
                end(player)
                time.sleep(0.5)
            # Each a first start: no system file, no slots.
            game = os.path.join(work, f"game{launch}")
            shutil.copytree(args.game, game)
            # The copy written out first: a start on a quiet machine, whose first write of the
            # system file does not wait for the copy's own writing.
            os.sync()
            time.sleep(0.2)
            launched = time.monotonic()
            player = subprocess.Popen([args.player, game], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
            # The first picture: the middle of the screen is neither the empty screen nor the
            # window's first white.
            while True:
                colour = x.pixel(SCREEN_W // 2, SCREEN_H // 2)
                if colour not in (background, 0xFFFFFF):
                    break
                if player.poll() is not None:
                    sys.exit("the player ended before showing a picture")
                time.sleep(0.001)
            launches.append(1000 * (time.monotonic() - launched))
            window, wx, wy = main_window(display)
            x.watch(window)
            pids = [player.pid, xvfb.pid]
            time.sleep(1.0)  # the title's fade ends
            if launch == launch_count - 1:
                rows.append(("title menu at rest", *measure(pids, x, args.seconds)))
            # Every launch opens the story, so that the fade is a median too.
            fade = open_story(x, display, player.pid, wx, wy)
            if fade is not None:
                fades.append(fade)

        subprocess.run(["xdotool", "mousemove", str(wx + 400), str(wy + 200)],
                       env={"DISPLAY": display}, check=True)
        time.sleep(3.0)  # the first page is typed and waits with its marker
        rows.append(("page waiting, marker", *measure(pids, x, args.seconds)))
        rss = rss_mib(player.pid)
        # Keys count only while the game window is in front.
        # (held for a moment, as a finger does: the game samples keys once a tick).
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window), "keydown", "space",
                        "sleep", "0.1", "keyup", "space"], env={"DISPLAY": display}, check=True)
        time.sleep(0.5)
        rows.append(("window hidden, no marker", *measure(pids, x, args.seconds)))

        print(f"launch -> first picture   {statistics.median(launches):8.0f} ms "
              f"(median of {len(launches)}, best {min(launches):.0f})")
        print(f"resident memory           {rss:8.1f} MiB")
        if not fades:
            print("fade                          n/a (no repaint counted)")
        else:
            cpu, repaints = sorted(fades)[len(fades) // 2]
            print(f"fade, per second          {cpu:8.3f} CPU s, {repaints:.0f} repaints "
                  f"(median of {len(fades)}, best {min(fades)[0]:.3f})")
        print()
        print(f"{'state':26} {'engine %':>9} {'(quietest)':>11} {'(sound)':>8} "
              f"{'X server %':>11} {'repaints/s':>11}")
        for name, cpu, quietest, sound, repaints in rows:
            shown = "n/a" if repaints is None else f"{repaints:.1f}"
            print(f"{name:26} {cpu[0]:9.2f} {quietest:11.2f} {sound:8.2f} {cpu[1]:11.2f} "
                  f"{shown:>11}")
    finally:
        if player is not None:
            end(player)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
