#!/usr/bin/python3
"""The web page's Lighthouse scores (make bench): Lighthouse as bench/lighthouse/package-lock.json
pins it (installed with `npm ci` into the folder named), on the machine's node, against the site
served by scripts/web-serve, in headless Chromium without a GPU; mobile (Lighthouse's default) and
desktop, each beside the targets.

bench/lighthouse/scores.py SITE_DIR LIGHTHOUSE_DIR"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tests", "e2e_web"))
from browser import Site, find_program  # noqa: E402

TARGETS = {"performance": 95, "accessibility": 100, "best-practices": 100}


def run(lighthouse_dir, url, preset, out):
    command = ["node", os.path.join(lighthouse_dir, "node_modules", "lighthouse", "cli", "index.js"), url,
               "--quiet", "--output=json", f"--output-path={out}", "--only-categories=performance,accessibility,best-practices",
               "--chrome-flags=--headless --disable-gpu --no-first-run --disable-dev-shm-usage"
               + (" --no-sandbox" if os.geteuid() == 0 else "")]
    if preset == "desktop":
        command.append("--preset=desktop")
    environment = dict(os.environ, CHROME_PATH=find_program("ZORBL_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"]))
    subprocess.run(command, check=True, env=environment, stdin=subprocess.DEVNULL)
    with open(out, encoding="utf-8") as report:
        result = json.load(report)
    scores = {name: round(100 * category["score"]) for name, category in result["categories"].items()}
    scores["cls"] = result["audits"]["cumulative-layout-shift"]["numericValue"]
    scores["lcp"] = result["audits"]["largest-contentful-paint"]["numericValue"]
    return scores


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: scores.py SITE_DIR LIGHTHOUSE_DIR")
    site = Site(sys.argv[1])
    work = tempfile.mkdtemp(prefix="zorbl-lighthouse-")
    try:
        results = {preset: run(sys.argv[2], site.url, preset, os.path.join(work, f"{preset}.json"))
                   for preset in ("mobile", "desktop")}
    finally:
        site.close()
    version = json.load(open(os.path.join(sys.argv[2], "node_modules", "lighthouse", "package.json")))["version"]
    print()
    print(f"Lighthouse {version} on the page, headless Chromium without a GPU:")
    print()
    print("| Score | Mobile | Desktop | Target | Met |")
    print("|---|---|---|---|---|")
    for name, target in TARGETS.items():
        mobile, desktop = results["mobile"][name], results["desktop"][name]
        print(f"| {name} | {mobile} | {desktop} | ≥ {target} | {'met' if min(mobile, desktop) >= target else 'not met'} |")
    mobile, desktop = results["mobile"]["cls"], results["desktop"]["cls"]
    print(f"| Cumulative layout shift | {mobile:.3f} | {desktop:.3f} | 0 | {'met' if max(mobile, desktop) == 0 else 'not met'} |")
    print(f"| Largest contentful paint, ms | {results['mobile']['lcp']:.0f} | {results['desktop']['lcp']:.0f} | – | – |")


if __name__ == "__main__":
    main()
