"""A small WebDriver client for the window's end-to-end tests (standard library only)."""
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Driver:
    """Runs WebKitWebDriver and talks to it over HTTP."""

    def __init__(self, binary="WebKitWebDriver", env=None):
        self.port = free_port()
        self.proc = subprocess.Popen([binary, "--port=%d" % self.port], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        for _ in range(200):
            try:
                self.call("GET", "/status")
                return
            except (OSError, WebDriverError):
                time.sleep(0.05)
        raise RuntimeError("WebKitWebDriver did not start")

    def call(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                return json.loads(r.read() or b"null").get("value")
        except urllib.error.HTTPError as e:
            raise WebDriverError(e.read().decode(errors="replace")) from None

    def session(self, program, args):
        caps = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": program, "args": args}}}}
        value = self.call("POST", "/session", caps)
        return Session(self, value["sessionId"])

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Session:
    def __init__(self, driver, sid):
        self.driver = driver
        self.sid = sid

    def call(self, method, path, body=None, timeout=60):
        return self.driver.call(method, "/session/" + self.sid + path, body, timeout)

    def js(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def js_async(self, script, *args):
        """script gets its arguments and a callback `done` as the last argument."""
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def url(self):
        return self.call("GET", "/url")

    def rect(self):
        return self.call("GET", "/window/rect")

    def set_rect(self, width, height):
        return self.call("POST", "/window/rect", {"width": width, "height": height})

    def close(self):
        try:
            self.call("DELETE", "")
        except (OSError, WebDriverError):
            pass

    def wait_for(self, script, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.js(script):
                return True
            time.sleep(0.1)
        return False
