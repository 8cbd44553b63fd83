"""End-to-end tests of the real program under a virtual display, driven
through WebKitWebDriver: the embedded page, command calls, the navigation
lock and the content-security policy, the window's size limits, local
storage across a restart and silent printing to PDF."""
import argparse
import base64
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Driver  # noqa: E402

FETCH = """
const [path, init] = arguments; const done = arguments[arguments.length - 1];
fetch(path, init || {}).then(async r => {
  const b = new Uint8Array(await r.arrayBuffer());
  let s = ''; for (const x of b) s += String.fromCharCode(x);
  done({status: r.status, csp: r.headers.get('content-security-policy'),
        type: r.headers.get('content-type'), body64: btoa(s)});
}).catch(e => done({error: String(e)}));
"""


class Outside(http.server.BaseHTTPRequestHandler):
    hits = []

    def do_GET(self):
        Outside.hits.append(self.path)
        body = b"window.__outside = 1;" if self.path.endswith(".js") else b"<h1>outside</h1>"
        self.send_response(200)
        self.send_header("Content-Type", "text/javascript" if self.path.endswith(".js") else "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *a):
        pass


class Run:
    def __init__(self, args):
        self.args = args
        self.tmp = tempfile.mkdtemp(prefix="varlo-e2e-")
        self.pdf = os.path.join(self.tmp, "print.pdf")
        env = dict(os.environ)
        env["XDG_DATA_HOME"] = os.path.join(self.tmp, "data")
        env["XDG_CACHE_HOME"] = os.path.join(self.tmp, "cache")
        env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")
        env["ACCOUNTING_DB"] = os.path.join(self.tmp, "db", "accounting.db")
        os.makedirs(os.path.dirname(env["ACCOUNTING_DB"]), exist_ok=True)
        env["VARLO_PRINT_TO"] = self.pdf
        self.env = env
        self.driver = Driver(args.driver, env=env)
        self.s = None
        self.outside = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Outside)
        threading.Thread(target=self.outside.serve_forever, daemon=True).start()
        self.outside_url = "http://127.0.0.1:%d/" % self.outside.server_address[1]

    def open(self):
        self.s = self.driver.session(self.args.program, ["--automation"])
        assert self.s.wait_for("return document.readyState === 'complete'"), "the page did not load"

    def close(self):
        if self.s:
            self.s.close()
            self.s = None

    def fetch(self, path, init=None):
        return self.s.js_async(FETCH, path, init)

    def stop(self):
        self.close()
        self.driver.stop()
        self.outside.shutdown()


def embedded_dir(source_dir):
    dist = os.path.join(source_dir, "ui", "dist")
    if os.path.isfile(os.path.join(dist, "index.html")):
        return dist
    return os.path.join(source_dir, "host", "placeholder")


def case_page_is_the_embedded_files(r):
    assert r.s.url() == "varlo://localhost/index.html", r.s.url()
    root = embedded_dir(r.args.source_dir)
    count = 0
    for folder, _, files in os.walk(root):
        for name in files:
            full = os.path.join(folder, name)
            key = "/" + os.path.relpath(full, root).replace(os.sep, "/")
            got = r.fetch(key)
            assert got.get("status") == 200, (key, got)
            with open(full, "rb") as f:
                assert base64.b64decode(got["body64"]) == f.read(), key + " differs"
            assert got["csp"] and "default-src 'self'" in got["csp"] and "connect-src 'self'" in got["csp"], got
            count += 1
    assert count > 0
    assert r.fetch("/no/such/file.js")["status"] == 404
    assert "text/html" in r.fetch("/index.html")["type"]


def case_commands(r):
    unknown = r.fetch("/ipc/no_such_command", {"method": "POST", "body": "{}"})
    assert unknown["status"] >= 400, unknown
    text = base64.b64decode(unknown["body64"]).decode()
    assert text.startswith('"') and "no_such_command" in text, text
    if r.args.with_commands:
        got = r.fetch("/ipc/session", {"method": "POST", "body": "{}"})
        assert got["status"] == 200, got
        import json
        assert json.loads(base64.b64decode(got["body64"])) == {"users_exist": False, "user": None}, got
    exit_call = r.fetch("/host/process.exit", {"method": "POST", "body": "{}"})
    assert exit_call["status"] == 403, exit_call
    assert r.fetch("/ipc/session")["status"] == 405  # a GET is not a call


def case_outside_navigation_is_refused(r):
    r.s.js("location.href = arguments[0];", r.outside_url + "page.html")
    time.sleep(1.0)
    assert r.s.url() == "varlo://localhost/index.html", r.s.url()
    r.s.js("const a = document.createElement('a'); a.href = arguments[0]; a.id = 'out';"
           "document.body.appendChild(a); a.click();", r.outside_url + "link.html")
    r.s.js("window.open(arguments[0]);", r.outside_url + "popup.html")
    time.sleep(1.0)
    assert r.s.url() == "varlo://localhost/index.html", r.s.url()
    assert len(r.s.call("GET", "/window/handles")) == 1
    assert not [h for h in Outside.hits if h.endswith(".html")], Outside.hits


def case_outside_script_is_refused(r):
    got = r.s.js_async("""
      const done = arguments[arguments.length - 1];
      let violated = false;
      document.addEventListener('securitypolicyviolation', () => { violated = true; });
      const s = document.createElement('script');
      s.src = arguments[0];
      s.onload = () => done({loaded: true, outside: window.__outside});
      s.onerror = () => setTimeout(() => done({loaded: false, violated, outside: window.__outside}), 100);
      document.head.appendChild(s);
    """, r.outside_url + "x.js")
    assert got.get("loaded") is False and got.get("violated") is True, got
    assert got.get("outside") is None, got
    conn = r.fetch(r.outside_url + "data.json")
    assert "error" in conn, conn
    assert not [h for h in Outside.hits if h.endswith((".js", ".json"))], Outside.hits


def case_window_size(r):
    rect = r.s.rect()
    assert (rect["width"], rect["height"]) == (1200, 760), rect
    r.s.set_rect(500, 400)
    time.sleep(0.5)
    rect = r.s.rect()
    assert rect["width"] >= 900 and rect["height"] >= 600, rect
    r.s.set_rect(1000, 700)
    time.sleep(0.5)
    rect = r.s.rect()
    assert (rect["width"], rect["height"]) == (1000, 700), rect


def case_local_storage_survives_a_restart(r):
    r.s.js("localStorage.setItem('varlo.e2e', 'محفوظ');")
    r.close()
    assert os.path.isdir(os.path.join(r.env["XDG_DATA_HOME"], "Varlo", "webview")), "no web view data folder"
    r.open()
    assert r.s.js("return localStorage.getItem('varlo.e2e');") == "محفوظ"


def case_print_to_pdf(r):
    heading = r.s.js("const h = document.querySelector('h1, h2'); return h ? h.textContent.trim() : '';")
    assert heading, "the page has no heading"
    r.s.js("setTimeout(() => window.print(), 0);")
    end = time.monotonic() + 30
    size = -1
    while time.monotonic() < end:
        if os.path.exists(r.pdf):
            now = os.path.getsize(r.pdf)
            if now > 0 and now == size:
                break
            size = now
        time.sleep(0.3)
    assert os.path.exists(r.pdf) and os.path.getsize(r.pdf) > 0, "no PDF was written"
    text = subprocess.run(["pdftotext", "-enc", "UTF-8", r.pdf, "-"], capture_output=True,
                          check=True).stdout.decode()
    # The text as a reader copying or searching the page gets it: the letters'
    # joined forms folded back to the letters, without pdftotext's direction marks.
    bidi_marks = dict.fromkeys(map(ord, "\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"))
    norm = unicodedata.normalize("NFKC", text).translate(bidi_marks)
    assert unicodedata.normalize("NFKC", heading) in norm, (heading, text)


CASES = [
    case_page_is_the_embedded_files,
    case_commands,
    case_outside_navigation_is_refused,
    case_outside_script_is_refused,
    case_window_size,
    case_print_to_pdf,
    case_local_storage_survives_a_restart,
]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--source-dir", required=True)
    p.add_argument("--driver", default="WebKitWebDriver")
    p.add_argument("--with-commands", action="store_true")
    args = p.parse_args()
    r = Run(args)
    passed = failed = 0
    try:
        r.open()
        for case in CASES:
            try:
                case(r)
                passed += 1
                print("ok", case.__name__)
            except Exception as e:  # report every case, not only the first failure
                failed += 1
                print("FAIL", case.__name__, repr(e))
                if r.s is None:
                    r.open()
    finally:
        r.stop()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
