#!/usr/bin/python3
"""The web page's benchmark rows, measured in headless Chromium (make bench): page load to the menu,
key to picture, bytes per exit-screen frame, processor while the exit screen runs, page weight; each
beside the Linux program's figure from the table zorbl-bench printed before it.

bench/web_bench.py SITE_DIR [LINUX_TABLE_FILE]

Times are taken inside the page (performance.now, the KeyboardEvent's timeStamp on the same clock):
a key's time runs from its KeyboardEvent to the painter's frame that has painted the program's
changes; page loads go without the browser's cache. The processor row counts the page's main thread
(DevTools' TaskDuration) and, apart, every process of Chromium (/proc), which without a GPU
includes compositing the canvas in software. Each figure stands beside its target and the floor
measured on this machine with pages made to compare, before the page had its own painter."""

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
  page.paintCells = (words) => {
    given.push({given: performance.now(), length: 2 * words.length});
    painter.take(words);
  };
  const paint = painter.paint.bind(painter);
  painter.paint = () => {
    paint();
    const taken = performance.now();
    for (const write of given) page.benchWrites.push({...write, taken});
    given = [];
  };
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
    """User and system time of a process and all its descendants, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), int(fields[11]) + int(fields[12])))
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    pending = [root_pid]
    while pending:
        pid = pending.pop()
        for child, used in children.get(pid, []):
            total += used
            pending.append(child)
    return total / ticks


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
        ready = b.run("return performance.now()")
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
            key, writes = b.run("return [zorblPage.benchKeys[0], zorblPage.benchWrites]")
            after = [w for w in writes if w["given"] >= key]
            times.append(after[0]["taken"] - key)
            b.keys("x")
            b.wait_for(lambda: self.rows()[10].startswith(" " * 24 + MENU_PROMPT), "the menu")
        return times

    def exit_screen(self, seconds):
        b = self.browser
        b.keys(Keys.ENTER)
        b.wait_for(lambda: "█" in self.rows()[3], "the exit screen")
        time.sleep(1)
        b.driver.execute_cdp_cmd("Performance.enable", {})
        b.run("zorblPage.benchWrites = [];")

        def main_thread():
            metrics = b.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            values = {m["name"]: m["value"] for m in metrics}
            return values["ScriptDuration"], values["TaskDuration"]

        chromium_root = b.driver.service.process.pid
        (script_start, page_start), all_start, wall_start = main_thread(), process_tree_cpu_seconds(chromium_root), time.monotonic()
        time.sleep(seconds)
        (script_end, page_end), all_end, wall_end = main_thread(), process_tree_cpu_seconds(chromium_root), time.monotonic()
        writes = b.run("return zorblPage.benchWrites")
        wall = wall_end - wall_start
        frames = [w["length"] for w in writes]
        return {
            "bytes": statistics.mean(frames) if frames else 0, "max": max(frames) if frames else 0,
            "frames": len(frames), "fps": len(frames) / wall,
            "script_cpu": 100 * (script_end - script_start) / wall,
            "page_cpu": 100 * (page_end - page_start) / wall, "all_cpu": 100 * (all_end - all_start) / wall,
        }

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

    print()
    print("In headless Chromium without a GPU, beside the Linux program on a pseudo-terminal and beside the floors")
    print("measured with pages made to compare (the page with xterm.js; xterm.js alone with the same bytes; a")
    print("canvas page that redraws only the ~80 changed cells at 12 frames a second):")
    print()
    print("| Figure | Web page | Linux program | Floor | Target | Met |")
    print("|---|---|---|---|---|---|")
    total = [l + o for l, o in zip(loads, opens)]
    linux_key = linux(figures, 'Key to picture: "7"')
    met = lambda ok: "met" if ok else "not met"
    print(f"| Navigation to the complete menu, no cache, ms (navigation to the program waiting "
          f"{median_quartiles(loads)}, folder given to the menu {median_quartiles(opens)}) | {median_quartiles(total)} | "
          f"{linux(figures, 'Start-up: exec to the complete menu, ms')} (exec to the menu) | 530 (xterm.js page), "
          f"452 (xterm.js alone) | ≤ 200 | {met(statistics.median(total) <= 200)} |")
    print(f"| Key to picture: \"7\" on the menu → \"Try again!\" painted, ms | {median_quartiles(keys)} | "
          f"{linux_key} µs | 22 (xterm.js page), 14 (xterm.js alone) | < 16.7 ms (one frame) | "
          f"{met(statistics.median(keys) < 16.7)} |")
    print(f"| Bytes per exit-screen frame handed to the painter, mean of {exit_screen['frames']} (max) | "
          f"{exit_screen['bytes']:.1f} ({exit_screen['max']}) | {linux(figures, 'Bytes per exit-screen frame')} | – | – | – |")
    print(f"| Exit-screen frames per second (the run loop's pace, on the browser's timers) | {exit_screen['fps']:.1f} | 60 | – | "
          f"≤ 60 | {met(exit_screen['fps'] <= 61)} |")
    print(f"| Processor while the exit screen runs 10 s, % of a core: the page's scripts (the program, the "
          f"page, the painter) | {exit_screen['script_cpu']:.2f} | "
          f"{linux(figures, 'Processor while the exit screen')} | – | < 2 % | {met(exit_screen['script_cpu'] < 2)} |")
    print(f"| Processor while the exit screen runs 10 s, % of a core: the page's main thread (scripts, style, "
          f"layout, painting) | {exit_screen['page_cpu']:.2f} | – | – | – | – |")
    print(f"| Processor while the exit screen runs 10 s, % of a core: every Chromium process | "
          f"{exit_screen['all_cpu']:.2f} | – | 496 (xterm.js page), 315 (xterm.js alone), 11.5 (canvas) | ≤ 15 | "
          f"{met(exit_screen['all_cpu'] <= 15)} |")
    static = os.path.join(SOURCE_DIR, 'build-bench', 'zorbl-edit')
    print(f"| Page weight, KiB: uncompressed (gzip -9 per file) | {raw / 1024:.1f} ({packed / 1024:.1f}) | "
          f"static program: {os.path.getsize(static) // 1024 if os.path.exists(static) else '–'} | "
          f"826 (238 gzip), xterm.js page | ≤ 120 gzip | {met(packed / 1024 <= 120)} |")


if __name__ == "__main__":
    main()
