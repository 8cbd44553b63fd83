"""HTTPS file server on 127.0.0.1 for the updater's tests. Prints its port.
Besides the files of --dir it serves /truncated/NAME (the length of NAME is
announced but only half is sent), /redirect/NAME (to the HTTPS file) and
/redirect-http/NAME (to a plain-HTTP address)."""
import argparse
import http.server
import os
import ssl
import sys


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    a = p.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        def send_file(self, name, truncate):
            path = os.path.join(a.dir, os.path.basename(name))
            if not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2] if truncate else data)
            if truncate:
                self.close_connection = True

        def do_GET(self):
            port = self.server.server_address[1]
            if self.path.startswith("/truncated/"):
                self.send_file(self.path[len("/truncated/"):], True)
            elif self.path.startswith("/redirect/"):
                self.send_response(302)
                self.send_header("Location", "https://127.0.0.1:%d/%s" % (port, self.path[len("/redirect/"):]))
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif self.path.startswith("/redirect-http/"):
                self.send_response(302)
                self.send_header("Location", "http://127.0.0.1:%d/%s" % (port, self.path[len("/redirect-http/"):]))
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_file(self.path.lstrip("/"), False)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
