#!/usr/bin/python3
"""The web page's benchmark rows, measured in headless Chromium (make bench): page load to the menu,
key to picture, bytes per exit-screen frame, processor while the exit screen runs, page weight; each
beside the Linux program's figure from the table zorbl-bench printed before it.

bench/web_bench.py SITE_DIR [LINUX_TABLE_FILE]

Times are taken inside the page (performance.now, its performance mark of the program's start, the
KeyboardEvent's timeStamp, all on the same clock): a key's time runs from its KeyboardEvent to the
painter's picture that shows the program's changes (painted in the painter's worker, whose clock is
brought to the page's); page loads go without the browser's cache. The processor rows count the
page's main thread (DevTools' TaskDuration), the painter's worker thread, and every process of
Chromium by its kind (/proc), which without a GPU includes compositing the canvas in software. Each
figure stands beside its target and its floor: pages made to compare, measured once before the page
had its own painter, and bench/web-floor, a canvas that paints only the changed cells of a running
border of stars, measured in each run at the page's canvas size, at the program's pace and at 12
frames a second."""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e_web"))
from browser import Browser, Keys, Site, SOURCE_DIR  # noqa: E402

INSTRUMENT = """
  const page = zorblPage;
  const painter = page.painter;
  page.benchWrites = [];
  page.benchKeys = [];
  let given = [];
  page.benchGiven = [];
  page.paintCells = (words) => {
    page.benchGiven.push(2 * words.length);
    given.push({given: performance.now(), length: 2 * words.length, take: painter.takes + 1});
    painter.take(words);
  };
  // The time each picture handed over was painted (in the painter's worker, or at the page's frame).
  page.benchReport = (on) => painter.onPaint(on ? (taken, takes) => {
    const painted = given.filter((write) => write.take <= takes);
    given = given.filter((write) => write.take > takes);
    for (const write of painted) page.benchWrites.push({...write, taken});
  } : null);
  page.benchReport(true);
  window.addEventListener('keydown', (event) => page.benchKeys.push(event.timeStamp), true);
"""

MENU_PROMPT = "Select an option (enter to quit):"


def linux_rows(path):
    """The Linux figures of zorbl-bench's first table, by the start of their row's name."""
    figures = {}
    if not path or not os.path.exists(path):
        return figures
    with open(path, encoding="utf-8") as table:
        for line in table:
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if len(cells) >= 2 and cells[0] and cells[0] not in figures:
                figures[cells[0]] = cells[1]
    return figures


def linux(figures, prefix):
    for name, value in figures.items():
        if name.startswith(prefix):
            return value
    return "–"


def median_quartiles(values):
    values = sorted(values)
    if len(values) < 4:
        return f"{statistics.median(values):.1f}"
    q = statistics.quantiles(values, n=4)
    return f"{statistics.median(values):.1f} ({q[0]:.1f}–{q[2]:.1f})"


def process_tree_cpu_seconds(root_pid):
    """User and system time of a process's descendants, from /proc, by Chromium's kind of process
    (its --type: renderer, gpu-process, utility; the browser's own without one)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            # Chromium writes its processes' switches over their command lines, spaces between.
            with open(f"/proc/{entry}/cmdline", encoding="utf-8", errors="replace") as command:
                words = command.read().replace("\0", " ").split()
        except OSError:
            continue
        kind = next((word[len("--type="):] for word in words if word.startswith("--type=")), "browser")
        children.setdefault(int(fields[1]), []).append((int(entry), kind, int(fields[11]) + int(fields[12])))
    ticks = os.sysconf("SC_CLK_TCK")
    used_by = {}
    pending = [root_pid]
    while pending:
        pid = pending.pop()
        for child, kind, used in children.get(pid, []):
            used_by[kind] = used_by.get(kind, 0) + used / ticks
            pending.append(child)
    return used_by


class Floor:
    """bench/web-floor/: a canvas that paints only the changed cells of a running border of stars,
    `fps` frames a second (on the browser's timers, as the program's frames), at the page's canvas
    size, in a Chromium of its own like the page's."""

    def __init__(self, width, height, fps):
        self.fps = fps
        self.site = Site(os.path.join(SOURCE_DIR, "bench", "web-floor"))
        self.browser = Browser()
        self.browser.driver.get(f"{self.site.url}?width={width}&height={height}&fps={fps}")
        self.browser.wait_for(lambda: self.frames() > 0, "the floor's frames")

    def frames(self):
        return self.browser.run("return window.floorFrames || 0")

    def close(self):
        self.browser.close()
        self.site.close()


def chromium_root(browser):
    return browser.driver.service.process.pid


def worker_thread_cpu_seconds(root_pid):
    """User and system time of the dedicated workers' threads in a Chromium's renderers."""
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", encoding="utf-8", errors="replace") as command:
                if "--type=renderer" not in command.read():
                    continue
            for thread in os.listdir(f"/proc/{entry}/task"):
                with open(f"/proc/{entry}/task/{thread}/stat", encoding="utf-8") as stat:
                    name, fields = stat.read().split("(", 1)[1].rsplit(")", 1)
                if name.startswith("DedicatedWorker"):
                    fields = fields.split()
                    total += (int(fields[11]) + int(fields[12])) / ticks
        except OSError:
            continue
    return total


class Bench:
    def __init__(self, site_dir):
        with open(os.path.join(SOURCE_DIR, "examples", "zorbl.cfg"), "rb") as sample:
            import base64
            self.sample = base64.b64encode(sample.read()).decode()
        self.site_dir = site_dir
        self.site = Site(site_dir)
        self.browser = Browser()

    def close(self):
        self.browser.close()
        self.site.close()

    def rows(self):
        return self.browser.run("return zorblPage.screenRows()")

    def load(self):
        """Loads the page afresh; gives the time from navigation to the program waiting for its folder."""
        b = self.browser
        b.driver.execute_cdp_cmd("Network.enable", {})
        b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        b.driver.get(self.site.url)
        b.wait_for(lambda: b.run("return window.zorblPage && zorblPage.ready === true"), "the program")
        # The page's own mark, on its clock: the driver's asking every 20 ms is not the page's time.
        ready = b.run("return performance.getEntriesByName('zorbl-edit ready')[0].startTime")
        b.run_async("""
            const root = await navigator.storage.getDirectory();
            for await (const name of root.keys()) await root.removeEntry(name, {recursive: true});
            const file = await root.getFileHandle('zorbl.cfg', {create: true});
            const writable = await file.createWritable();
            await writable.write(Uint8Array.from(atob(args[0]), (c) => c.charCodeAt(0)));
            await writable.close();
            return true;""", self.sample)
        return ready

    def open_to_menu(self):
        """Gives the folder to the page; the time until the widget holds the complete menu."""
        return self.browser.run_async(INSTRUMENT + """
            const start = performance.now();
            zorblPage.openFolder(await navigator.storage.getDirectory());
            for (;;) {
              const rows = zorblPage.screenRows();
              if (rows[10].includes('%s')) return performance.now() - start;
              await new Promise((resolve) => setTimeout(resolve, 1));
            }""" % MENU_PROMPT)

    def key_rounds(self, rounds):
        b = self.browser
        times = []
        for _ in range(rounds):
            b.run("zorblPage.benchWrites = []; zorblPage.benchKeys = [];")
            b.keys("7")
            b.wait_for(lambda: self.rows()[11].startswith("Try again!"), "Try again!")
            # The grid holds the rows as soon as the program hands them over; their painting comes at
            # the next frame.
            key, writes = b.wait_for(lambda: (lambda key, writes: [w for w in writes if w["given"] >= key] and (key, writes))(
                *b.run("return [zorblPage.benchKeys[0], zorblPage.benchWrites]")), "the painted picture")
            after = [w for w in writes if w["given"] >= key]
            times.append(after[0]["taken"] - key)
            b.keys("x")
            b.wait_for(lambda: self.rows()[10].startswith(" " * 24 + MENU_PROMPT), "the menu")
        return times

    def exit_screen(self, seconds):
        """The exit screen for `seconds`; then, the page left, each floor alone as long, at the
        page's canvas size."""
        b = self.browser
        b.keys(Keys.ENTER)
        b.wait_for(lambda: "█" in self.rows()[3], "the exit screen")
        canvas = b.run("const p = zorblPage.painter; return [p.width, p.height, innerWidth, innerHeight]")
        time.sleep(1)
        b.driver.execute_cdp_cmd("Performance.enable", {})
        # The painter tells of no picture while it is measured: only the pictures handed over are
        # counted, and the painted ones from the painter at the end.
        b.run("zorblPage.benchReport(false); zorblPage.benchGiven = [];")

        def main_thread():
            metrics = b.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            values = {m["name"]: m["value"] for m in metrics}
            return values["ScriptDuration"], values["TaskDuration"]

        def painted():
            return b.run_async("return (await zorblPage.painter.painted()).frames")

        painted_start = painted()
        (script_start, page_start), wall_start = main_thread(), time.monotonic()
        cpu_start = process_tree_cpu_seconds(chromium_root(b))
        worker_start = worker_thread_cpu_seconds(chromium_root(b))
        time.sleep(seconds)
        cpu_end = process_tree_cpu_seconds(chromium_root(b))
        worker_end = worker_thread_cpu_seconds(chromium_root(b))
        (script_end, page_end), wall_end = main_thread(), time.monotonic()
        painted_end = painted()
        writes = b.run("return zorblPage.benchGiven")
        b.driver.get("about:blank")
        wall = wall_end - wall_start
        parts = {kind: 100 * (cpu_end[kind] - cpu_start.get(kind, 0)) / wall for kind in cpu_end}
        return {
            "bytes": statistics.mean(writes) if writes else 0, "max": max(writes) if writes else 0,
            "frames": len(writes), "fps": len(writes) / wall, "painted_fps": (painted_end - painted_start) / wall,
            "script_cpu": 100 * (script_end - script_start) / wall,
            "page_cpu": 100 * (page_end - page_start) / wall, "all_cpu": sum(parts.values()), "parts": parts,
            "worker_cpu": 100 * (worker_end - worker_start) / wall, "canvas": canvas,
            "floors": [self.floor(canvas, fps, seconds) for fps in (60, 12)],
        }

    @staticmethod
    def floor(canvas, fps, seconds):
        floor = Floor(canvas[0], canvas[1], fps)
        try:
            time.sleep(1)
            root = chromium_root(floor.browser)
            frames_start, cpu_start, wall_start = floor.frames(), process_tree_cpu_seconds(root), time.monotonic()
            time.sleep(seconds)
            frames_end, cpu_end, wall_end = floor.frames(), process_tree_cpu_seconds(root), time.monotonic()
        finally:
            floor.close()
        wall = wall_end - wall_start
        parts = {kind: 100 * (cpu_end[kind] - cpu_start.get(kind, 0)) / wall for kind in cpu_end}
        return {"fps": fps, "frames": (frames_end - frames_start) / wall, "all_cpu": sum(parts.values()), "parts": parts}

    def weight(self):
        raw = packed = 0
        for root, _, files in os.walk(self.site_dir):
            for name in files:
                with open(os.path.join(root, name), "rb") as data:
                    content = data.read()
                raw += len(content)
                packed += len(gzip.compress(content, compresslevel=9, mtime=0))
        return raw, packed


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: web_bench.py SITE_DIR [LINUX_TABLE_FILE]")
    figures = linux_rows(sys.argv[2] if len(sys.argv) == 3 else None)
    bench = Bench(sys.argv[1])
    try:
        loads, opens = [], []
        for _ in range(10):
            loads.append(bench.load())
            opens.append(bench.open_to_menu())
        keys = bench.key_rounds(30)
        exit_screen = bench.exit_screen(10)
        raw, packed = bench.weight()
    finally:
        bench.close()

    canvas = exit_screen["canvas"]
    floor_fast, floor_slow = exit_screen["floors"]
    print()
    print("In headless Chromium without a GPU, beside the Linux program on a pseudo-terminal and beside the floors:")
    print("pages made to compare (the page with xterm.js, xterm.js alone with the same bytes: measured once before")
    print("the page had its own painter), and bench/web-floor, a canvas on the page's thread that paints only the")
    print("80 changed cells of a running border of stars, measured in this run right after the page, alone, at")
    print(f"the page's canvas size ({canvas[0]}×{canvas[1]} device pixels in a window of {canvas[2]}×{canvas[3]} CSS "
          f"pixels, scale 1) at {floor_fast['frames']:.1f} and {floor_slow['frames']:.1f} frames a second:")
    print()
    print("| Figure | Web page | Linux program | Floor | Target | Met |")
    print("|---|---|---|---|---|---|")
    total = [l + o for l, o in zip(loads, opens)]
    linux_key = linux(figures, 'Key to picture: "7"')
    met = lambda ok: "met" if ok else "not met"

    def parts(figure):
        named = {"renderer": "renderer", "gpu-process": "GPU process", "browser": "browser"}
        shown = [f"{named[kind]} {figure['parts'].get(kind, 0):.1f}" for kind in named]
        rest = figure["all_cpu"] - sum(figure["parts"].get(kind, 0) for kind in named)
        return ", ".join(shown + ([f"others {rest:.1f}"] if rest >= 0.05 else []))

    print(f"| Navigation to the complete menu, no cache, ms (navigation to the program waiting "
          f"{median_quartiles(loads)}, folder given to the menu {median_quartiles(opens)}) | {median_quartiles(total)} | "
          f"{linux(figures, 'Start-up: exec to the complete menu, ms')} (exec to the menu) | 530 (xterm.js page), "
          f"452 (xterm.js alone) | ≤ 200 | {met(statistics.median(total) <= 200)} |")
    print(f"| Key to picture: \"7\" on the menu → \"Try again!\" painted, ms | {median_quartiles(keys)} | "
          f"{linux_key} µs | 22 (xterm.js page), 14 (xterm.js alone) | < 16.7 ms (one frame) | "
          f"{met(statistics.median(keys) < 16.7)} |")
    print(f"| Bytes per exit-screen frame handed to the painter, mean of {exit_screen['frames']} (max) | "
          f"{exit_screen['bytes']:.1f} ({exit_screen['max']}) | {linux(figures, 'Bytes per exit-screen frame')} | – | – | – |")
    print(f"| Exit-screen frames per second, handed to the painter (the run loop's pace, on the browser's timers) "
          f"and painted | {exit_screen['fps']:.1f}, {exit_screen['painted_fps']:.1f} | 60 | – | "
          f"≤ 60 | {met(exit_screen['fps'] <= 61)} |")
    print(f"| Processor while the exit screen runs 10 s, % of a core: the page's scripts (the program, the "
          f"page) | {exit_screen['script_cpu']:.2f} | "
          f"{linux(figures, 'Processor while the exit screen')} | – | < 2 % | {met(exit_screen['script_cpu'] < 2)} |")
    print(f"| Processor while the exit screen runs 10 s, % of a core: the page's main thread (scripts, style, "
          f"layout, painting); the painter's worker (its script and its canvas) | {exit_screen['page_cpu']:.2f}; "
          f"{exit_screen['worker_cpu']:.2f} | – | – | – | – |")
    print(f"| Processor while the exit screen runs 10 s, % of a core: every Chromium process ({parts(exit_screen)}) | "
          f"{exit_screen['all_cpu']:.2f} | – | canvas floor: {floor_fast['all_cpu']:.2f} at {floor_fast['frames']:.1f} "
          f"frames/s ({parts(floor_fast)}), {floor_slow['all_cpu']:.2f} at {floor_slow['frames']:.1f}; "
          f"496 (xterm.js page), 315 (xterm.js alone) | ≤ 15 | {met(exit_screen['all_cpu'] <= 15)} |")
    static = os.path.join(SOURCE_DIR, 'build-bench', 'zorbl-edit')
    print(f"| Page weight, KiB: uncompressed (gzip -9 per file) | {raw / 1024:.1f} ({packed / 1024:.1f}) | "
          f"static program: {os.path.getsize(static) // 1024 if os.path.exists(static) else '–'} | "
          f"826 (238 gzip), xterm.js page | ≤ 120 gzip | {met(packed / 1024 <= 120)} |")


if __name__ == "__main__":
    main()
