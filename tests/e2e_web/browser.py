"""The page's end-to-end tests' support: the site served on 127.0.0.1 by scripts/web-serve and
a real headless Chromium driven through WebDriver (chromium-driver, python3-selenium), typing with
real key events.

Chromium is found on PATH (chromium, chromium-browser, google-chrome) or named by ZORBL_CHROMIUM;
its driver likewise (chromedriver, or ZORBL_CHROMEDRIVER)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def find_program(setting, names):
    named = os.environ.get(setting)
    if named:
        return named
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    sys.exit(f"e2e_web: none of {', '.join(names)} on PATH; set {setting}")


def chromium_arguments(user_data_dir, window_size=(1280, 900), scale=1):
    """The switches of a quiet, headless Chromium that asks nothing of the network on its own."""
    arguments = [
        "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
        f"--user-data-dir={user_data_dir}", f"--window-size={window_size[0]},{window_size[1]}",
        f"--force-device-scale-factor={scale}",
        # Containers often give /dev/shm only a few megabytes, too few for Chromium's shared memory.
        "--disable-dev-shm-usage",
    ]
    # Chromium's sandbox cannot run as root, which is how CI runs; otherwise it stays on.
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    return arguments


class Site:
    """The site served by scripts/web-serve on a free port, for as long as the object lives."""

    def __init__(self, site_dir):
        self.work = tempfile.mkdtemp(prefix="zorbl-web-serve-")
        port_file = os.path.join(self.work, "port")
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE_DIR, "scripts", "web-serve"), site_dir, "0",
             "--port-file", port_file],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file):
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("scripts/web-serve did not start")
            time.sleep(0.05)
        with open(port_file, encoding="utf-8") as port:
            self.url = f"http://127.0.0.1:{port.read().strip()}/"

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=30)
        shutil.rmtree(self.work, ignore_errors=True)


class Browser:
    """One headless Chromium with a fresh profile, downloading into its own directory; `scale` device
    pixels to a CSS pixel."""

    def __init__(self, window_size=(1280, 900), scale=1):
        self.profile = tempfile.mkdtemp(prefix="zorbl-chromium-")
        self.downloads = tempfile.mkdtemp(prefix="zorbl-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = find_program("ZORBL_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
        for argument in chromium_arguments(self.profile, window_size, scale):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {
            "download.default_directory": self.downloads,
            "download.prompt_for_download": False,
        })
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(find_program("ZORBL_CHROMEDRIVER", ["chromedriver"]))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        self.driver.set_script_timeout(30)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)
            shutil.rmtree(self.downloads, ignore_errors=True)

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def run_async(self, script, *arguments):
        """Runs an async function body; its result comes back when its promise settles."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            f"(async (...args) => {{ {script} }})(...Array.from(arguments).slice(0, -1))"
            ".then(done, (error) => done({error: String(error)}));", *arguments)

    def keys(self, *keys):
        """Real key presses, in order, to the focused element (the screen)."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifiers, key):
        """A key pressed while `modifiers` are held."""
        actions = ActionChains(self.driver)
        for modifier in modifiers:
            actions.key_down(modifier)
        actions.send_keys(key)
        for modifier in reversed(modifiers):
            actions.key_up(modifier)
        actions.perform()

    def wait_for(self, condition, what, timeout=20):
        return wait_for(condition, what, timeout)

    def console_log(self):
        return self.driver.get_log("browser")


def wait_for(condition, what, timeout=20):
    """The first true value of condition(), asked every 20 ms; a failure after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.02)


__all__ = ["Site", "Browser", "Keys", "chromium_arguments", "find_program", "wait_for", "SOURCE_DIR"]
