"""The page's other two engines, driven as the Chromium of browser.py is (get, run, run_async, keys,
wait_for): Firefox ESR through its own WebDriver BiDi agent (--remote-debugging-port; Debian has no
geckodriver), over a WebSocket (python3-websocket), and WebKitGTK's MiniBrowser through
WebKitWebDriver (webkit2gtk-driver, with Selenium), on an Xvfb display of its own.

Firefox is found on PATH (firefox-esr, firefox) or named by ZORBL_FIREFOX; MiniBrowser in
webkit2gtk's library folder or named by ZORBL_MINIBROWSER; the Xvfb display is ZORBL_XVFB_DISPLAY
(":80" unless told), or a free one from 80 up."""

import glob
import itertools
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websocket
from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions

from browser import find_program, wait_for


def local_value(value):
    """A Python value as WebDriver BiDi's serialised form of a script's argument."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [local_value(item) for item in value]}
    raise TypeError(f"no BiDi form for {value!r}")


def python_value(remote):
    """A script's result in WebDriver BiDi's serialised form, as a Python value."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "number":
        value = remote["value"]
        return value if not isinstance(value, float) or not value.is_integer() else int(value)
    if kind == "array":
        return [python_value(item) for item in remote.get("value", [])]
    if kind == "object":
        return {key: python_value(item) for key, item in remote.get("value", [])}
    return remote.get("value")


class Firefox:
    """A headless Firefox with a fresh profile, driven over WebDriver BiDi."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="zorbl-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as prefs:
            # Quiet: no first-run pages, no updates, no asking the network on its own.
            for name, value in [("browser.shell.checkDefaultBrowser", False), ("app.update.disabledForTesting", True),
                                ("browser.startup.homepage_override.mstone", "ignore"),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                                ("browser.aboutwelcome.enabled", False), ("network.captive-portal-service.enabled", False),
                                ("browser.safebrowsing.update.enabled", False), ("extensions.update.enabled", False),
                                ("app.normandy.enabled", False), ("browser.newtabpage.enabled", False),
                                ("network.connectivity-service.enabled", False)]:
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [find_program("ZORBL_FIREFOX", ["firefox-esr", "firefox"]), "--headless", "--no-remote",
             "--profile", self.profile, "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        address = None
        deadline = time.monotonic() + 60
        while address is None:
            line = self.process.stderr.readline()
            if not line and (self.process.poll() is not None or time.monotonic() > deadline):
                raise RuntimeError("Firefox's remote agent did not start")
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                address = found.group(1)
        # Its further messages go nowhere, so that the pipe never fills.
        self.drain = subprocess.Popen(["cat"], stdin=self.process.stderr, stdout=subprocess.DEVNULL)
        # The agent refuses connections that name an origin.
        self.socket = websocket.create_connection(address.rstrip("/") + "/session", suppress_origin=True, timeout=60)
        self.ids = itertools.count(1)
        self.command("session.new", {"capabilities": {}})
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]

    def command(self, method, params):
        sent = next(self.ids)
        self.socket.send(json.dumps({"id": sent, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") != sent:
                continue  # an event
            if message.get("type") == "error":
                raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def get(self, url):
        self.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def call(self, declaration, arguments):
        result = self.command("script.callFunction", {
            "functionDeclaration": declaration, "awaitPromise": True, "target": {"context": self.context},
            "arguments": [local_value(argument) for argument in arguments], "resultOwnership": "none"})
        if result["type"] == "exception":
            raise RuntimeError(result["exceptionDetails"].get("text"))
        return python_value(result["result"])

    def run(self, script, *arguments):
        return self.call(f"function () {{ {script} }}", arguments)

    def run_async(self, script, *arguments):
        return self.call(f"async function (...args) {{ {script} }}", arguments)

    def keys(self, *keys):
        """Real key presses, in order, to the focused element: each character down and up (Selenium's
        Keys are WebDriver's own key values)."""
        actions = []
        for key in keys:
            for character in key:
                actions += [{"type": "keyDown", "value": character}, {"type": "keyUp", "value": character}]
        self.command("input.performActions", {
            "context": self.context, "actions": [{"type": "key", "id": "keyboard", "actions": actions}]})

    def wait_for(self, condition, what, timeout=20):
        return wait_for(condition, what, timeout)

    def close(self):
        try:
            try:
                self.command("browser.close", {})
            except Exception:  # the browser went already
                pass
            self.socket.close()
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.terminate()
            self.process.wait(timeout=30)
        finally:
            self.drain.wait(timeout=30)
            shutil.rmtree(self.profile, ignore_errors=True)


class Xvfb:
    """An Xvfb server on a display of the tests' own, for as long as the object lives."""

    def __init__(self):
        named = os.environ.get("ZORBL_XVFB_DISPLAY")
        candidates = [named] if named else [f":{number}" for number in range(80, 90)]
        for display in candidates:
            if os.path.exists(f"/tmp/.X11-unix/X{display[1:]}") or os.path.exists(f"/tmp/.X{display[1:]}-lock"):
                continue
            self.process = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 10
            while not os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"):
                if self.process.poll() is not None or time.monotonic() > deadline:
                    break
                time.sleep(0.05)
            else:
                self.display = display
                return
            self.close()
        raise RuntimeError(f"no free Xvfb display among {', '.join(candidates)}")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)


class WebKit:
    """WebKitGTK's MiniBrowser under Xvfb, driven by WebKitWebDriver through Selenium."""

    def __init__(self):
        self.xvfb = Xvfb()
        options = WebKitOptions()
        found = glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser")
        options.binary_location = os.environ.get("ZORBL_MINIBROWSER") or (found[0] if found else "MiniBrowser")
        options.add_argument("--automation")
        # The driver, and the browser it starts, take the display from the environment.
        display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = self.xvfb.display
        try:
            self.driver = webdriver.WebKitGTK(
                executable_path=find_program("ZORBL_WEBKITWEBDRIVER", ["WebKitWebDriver"]), options=options)
        except Exception:
            self.xvfb.close()
            raise
        finally:
            if display is None:
                del os.environ["DISPLAY"]
            else:
                os.environ["DISPLAY"] = display
        self.driver.set_script_timeout(30)

    def get(self, url):
        self.driver.get(url)

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def run_async(self, script, *arguments):
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            f"(async (...args) => {{ {script} }})(...Array.from(arguments).slice(0, -1))"
            ".then(done, (error) => done({error: String(error)}));", *arguments)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def wait_for(self, condition, what, timeout=20):
        return wait_for(condition, what, timeout)

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.xvfb.close()
