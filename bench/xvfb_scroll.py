#!/usr/bin/env python3
"""Frames a second and CPU of the app in a real window under Xvfb, for two phases:
  scroll  a finger (the mouse, through xdotool) drags the main menu's game column up and down;
  drag    the shapes game is opened and one of its pieces is dragged round in circles.
Frames are counted where the window's surface is updated (the app writes "frame N" to stderr
when SERENIGMA_COUNT_FRAMES is set); CPU is utime + stime of all of the app's threads from
/proc/<pid>/stat over the phase, divided by its wall time, in cores.
    bench/xvfb_scroll.py BUILD_DIR DISPLAY_NUMBER WxH [SECONDS [APP OPTIONS...]]
e.g. bench/xvfb_scroll.py build 13 1920x1080
Needs Xvfb and xdotool. Starts its own Xvfb on :DISPLAY_NUMBER and stops it at the end.
"""
import json, math, os, shutil, subprocess, sys, tempfile, threading, time

TICK = os.sysconf("SC_CLK_TCK")
GAMES = ["shapes", "patterns", "spatial", "memory", "words", "numbers", "logic", "wordshapes", "planning", "memory2", "sets"]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime (fields 14 and 15)


class Frames:
    """Reads the app's stderr; keeps the last frame number and the other lines."""

    def __init__(self, stream):
        self.count = 0
        self.log = []
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for line in stream:
            if line.startswith("frame "):
                try:
                    self.count = int(line.split()[1])
                except ValueError:
                    pass
            else:
                self.log.append(line.rstrip())


class Window:
    def __init__(self, display, w, h):
        self.env = dict(os.environ, DISPLAY=f":{display}")
        self.w, self.h = w, h
        # The content (480 x 320) letterboxed into the window; the column runs down its right edge.
        self.s = min(w / 480, h / 320)
        self.ox = (w - 480 * self.s) / 2
        self.oy = (h - 320 * self.s) / 2

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True)

    def px(self, cx, cy):
        """Window pixel of a content point."""
        return int(round(self.ox + cx * self.s)), int(round(self.oy + cy * self.s))

    def from_right(self, dx, cy):
        """Window pixel of a point dx points left of the screen's right edge: a window wider
        than the content shows more screen, and the menu's column keeps to its right edge."""
        return int(round(self.w - dx * self.s)), int(round(self.oy + cy * self.s))

    def moves(self, points, seconds):
        """One xdotool run: the pointer moves through the points, evenly over `seconds`."""
        step = seconds / max(1, len(points))
        args = []
        for x, y in points:
            args += ["mousemove", x, y, "sleep", f"{step:.4f}"]
        self.xdo(*args)


def phase(name, app, xvfb, frames, work):
    """Runs work(); prints the app's frames a second and cores over it (and the X server's
    cores beside them: it copies every frame shown)."""
    f0, c0, x0, t0 = frames.count, cpu_seconds(app.pid), cpu_seconds(xvfb.pid), time.monotonic()
    work()
    f1, c1, x1, t1 = frames.count, cpu_seconds(app.pid), cpu_seconds(xvfb.pid), time.monotonic()
    wall = t1 - t0
    n = f1 - f0
    cores = (c1 - c0) / wall
    per_frame = (c1 - c0) * 1000 / n if n else float("nan")
    print(f"{name:7} {n / wall:6.1f} frames/s  {cores:5.2f} cores  {per_frame:6.1f} ms CPU/frame  ({n} frames in {wall:.1f} s;"
          f" X server {(x1 - x0) / wall:.2f} cores)", flush=True)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    build, display, size = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 6.0
    app_options = sys.argv[5:]
    w, h = (int(v) for v in size.lower().split("x"))
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed")

    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    data = tempfile.mkdtemp(prefix="serenigma-scroll-")
    app = None
    try:
        win = Window(display, w, h)
        for _ in range(50):
            if subprocess.run(["xdotool", "getmouselocation"], env=win.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        # A later launch with every game played once: no help page or prompt opens.
        general = {"num_plays": 10, "rated": True, "num_plays_per_game": {g: 1 for g in GAMES}}
        with open(os.path.join(data, "settings_general.json"), "w") as f:
            json.dump(general, f)
        env = dict(win.env, SERENIGMA_COUNT_FRAMES="1", SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        app = subprocess.Popen([os.path.join(build, "serenigma"), "--data", data, "--window", f"{w}x{h}", *app_options],
                               stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
        frames = Frames(app.stderr)
        time.sleep(3)  # started, the menu revealed and still

        idle_f, idle_c = frames.count, cpu_seconds(app.pid)
        time.sleep(1)
        print(f"idle    {frames.count - idle_f:6d} frames in 1 s  {cpu_seconds(app.pid) - idle_c:5.2f} s CPU", flush=True)

        # The column: its middle, from a fifth of the way down to four fifths and back once a
        # second, the pointer moving 120 times a second (faster than frames are drawn).
        cx = win.from_right(100, 0)[0]
        top, bottom = win.px(0, 70)[1], win.px(0, 250)[1]
        per_sweep = 60
        sweep = [(cx, int(top + (bottom - top) * i / per_sweep)) for i in range(per_sweep + 1)]
        strokes = (sweep + sweep[::-1]) * int(seconds)

        def scroll():
            win.xdo("mousemove", *sweep[0], "mousedown", 1)
            win.moves(strokes, seconds)
            win.xdo("mouseup", 1)

        phase("scroll", app, xvfb, frames, scroll)

        # Back to the top of the column (a few strokes down: the scroll may have left it further
        # than one stroke reaches), then the shapes tile (the column's first).
        for _ in range(3):
            win.xdo("mousemove", cx, top, "mousedown", 1)
            win.moves([(cx, int(top + (bottom - top) * i / 20)) for i in range(21)], 0.4)
            win.xdo("mouseup", 1)
            time.sleep(0.8)
        time.sleep(1.5)
        win.xdo("mousemove", *win.from_right(200 - 50, 45), "click", 1)
        time.sleep(4)  # the tile's animation, the scene change, the board laid out

        # A piece: the first tray point (left of the board, up and down; right of it) that
        # makes the app draw when pressed and moved.
        grip = None
        for cy in (130, 160, 190, 100, 220, 70, 250):
            for cxp in (110, 90, 130, 370, 350, 390):
                x, y = win.px(cxp, cy)
                before = frames.count
                win.xdo("mousemove", x, y, "mousedown", 1)
                win.moves([(x + 4 * i, y) for i in range(1, 6)], 0.15)
                time.sleep(0.2)
                moved = frames.count - before
                win.moves([(x, y)], 0.05)
                win.xdo("mouseup", 1)
                time.sleep(0.8)
                if moved >= 4:
                    grip = (x, y)
                    break
            if grip:
                break
        if not grip:
            print("drag    no piece found to drag")
            return
        radius = 40 * win.s
        ccx, ccy = win.px(240, 160)
        ring = [(int(ccx + radius * math.cos(2 * math.pi * i / 120)), int(ccy + radius * math.sin(2 * math.pi * i / 120))) for i in range(120)]

        def drag():
            win.xdo("mousemove", *grip, "mousedown", 1)
            win.moves(ring * int(seconds), seconds)
            win.xdo("mouseup", 1)

        phase("drag", app, xvfb, frames, drag)
    finally:
        if app:
            app.terminate()
            try:
                app.wait(5)
            except subprocess.TimeoutExpired:
                app.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
