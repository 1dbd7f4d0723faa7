#!/usr/bin/env python3
"""Cold start of the app against a bare SDL2 program, side by side in one run, in a real
window: the time from starting the program to its first presented frame (the line each
writes to stderr then), over alternating runs. The bare program shows its frame by the path
the app's frames take (FLOOR_PATH: "surface", the window's own pixels, unless told
"renderer"). Run it from anywhere with DISPLAY set:
    bench/cold_start.py BUILD_DIR [RUNS [FLOOR_PATH]]
"""
import os, statistics, subprocess, sys, tempfile, time

def first_frame_ms(cmd, env):
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, env=env, text=True)
    try:
        for line in p.stderr:
            if "first frame presented" in line:
                return (time.perf_counter() - t0) * 1000
        return None
    finally:
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()

def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    path = sys.argv[3] if len(sys.argv) > 3 else "surface"
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    data = tempfile.mkdtemp(prefix="serenigma-cold-")
    app = [os.path.join(build, "serenigma"), "--data", data]
    floor = [os.path.join(build, "serenigma-bare-window"), "960", "640", path]
    first_frame_ms(app, env)  # the first launch creates the state files; later launches are timed
    times = {"app": [], "floor": []}
    for _ in range(runs):
        for name, cmd in (("floor", floor), ("app", app)):
            ms = first_frame_ms(cmd, env)
            if ms is not None:
                times[name].append(ms)
    for name in ("floor", "app"):
        t = sorted(times[name])
        if t:
            print(f"{name:5} median {statistics.median(t):7.1f} ms  min {t[0]:7.1f}  max {t[-1]:7.1f}  ({len(t)} runs)")
    if times["app"] and times["floor"]:
        print(f"ratio of medians {statistics.median(times['app']) / statistics.median(times['floor']):.2f}")

if __name__ == "__main__":
    main()
