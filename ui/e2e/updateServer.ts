// A test update server for the window: HTTPS on 127.0.0.1 with a certificate
// made for the run, a manifest and a package signed with a minisign key made
// here, and a download that can be held half-way until the test lets it go.
import { execFileSync } from "node:child_process";
import { createHash, generateKeyPairSync, randomBytes, sign, type KeyObject } from "node:crypto";
import { readFileSync } from "node:fs";
import { createServer, type Server } from "node:https";
import { join } from "node:path";

export class SigningKey {
  private readonly key: KeyObject;
  private readonly pk: Buffer;
  private readonly id = randomBytes(8);

  constructor() {
    const { publicKey, privateKey } = generateKeyPairSync("ed25519");
    this.key = privateKey;
    this.pk = Buffer.from(publicKey.export({ format: "jwk" }).x as string, "base64url");
  }

  // Base64 of the two-line public-key file, as the program's setting holds it.
  configKey(): string {
    const idHex = Buffer.from(this.id).reverse().toString("hex").toUpperCase();
    const line = Buffer.concat([Buffer.from("Ed"), this.id, this.pk]).toString("base64");
    return Buffer.from(`untrusted comment: minisign public key ${idHex}\n${line}\n`).toString("base64");
  }

  // A whole minisign signature file over the prehashed data.
  signFile(data: Buffer, trusted = "timestamp:1 file:varlo"): string {
    const hash = createHash("blake2b512").update(data).digest();
    const sig = sign(null, hash, this.key);
    const global = sign(null, Buffer.concat([sig, Buffer.from(trusted)]), this.key);
    const line = Buffer.concat([Buffer.from("ED"), this.id, sig]).toString("base64");
    return `untrusted comment: signature from minisign secret key\n${line}\ntrusted comment: ${trusted}\n${global.toString("base64")}\n`;
  }
}

export class UpdateServer {
  readonly cert: string;
  private readonly keyFile: string;
  private server: Server | null = null;
  private manifest = "{}";
  private pkg: Buffer = Buffer.alloc(0);
  private holdAt: number | null = null;
  private release: (() => void) | null = null;
  private released: Promise<void> = Promise.resolve();
  port = 0;
  manifestAsked: number[] = [];
  packageAsked = 0;

  constructor(dir: string) {
    this.cert = join(dir, "cert.pem");
    this.keyFile = join(dir, "key.pem");
    execFileSync("openssl", [
      "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
      "-keyout", this.keyFile, "-out", this.cert, "-days", "2", "-subj", "/CN=127.0.0.1",
      "-addext", "subjectAltName=IP:127.0.0.1",
    ], { stdio: "ignore" });
  }

  async start(): Promise<void> {
    this.server = createServer({ cert: readFileSync(this.cert), key: readFileSync(this.keyFile) }, (req, res) => {
      if (req.url === "/latest.json") {
        this.manifestAsked.push(Date.now());
        res.writeHead(200, { "content-type": "application/json" });
        res.end(this.manifest);
        return;
      }
      if (req.url === "/varlo-new") {
        this.packageAsked++;
        res.writeHead(200, { "content-type": "application/octet-stream", "content-length": String(this.pkg.length) });
        const cut = this.holdAt ?? this.pkg.length;
        res.write(this.pkg.subarray(0, cut));
        void this.released.then(() => res.end(this.pkg.subarray(cut)));
        return;
      }
      res.writeHead(404);
      res.end();
    });
    await new Promise<void>((r) => this.server!.listen(0, "127.0.0.1", r));
    this.port = (this.server.address() as { port: number }).port;
  }

  get endpoint(): string {
    return `https://127.0.0.1:${this.port}/latest.json`;
  }

  // Offers a version whose package is held after `holdAt` bytes until letGo().
  publish(version: string, pkg: Buffer, signature: string, holdAt: number | null = null): void {
    this.pkg = pkg;
    this.holdAt = holdAt;
    this.released = holdAt === null ? Promise.resolve() : new Promise<void>((r) => (this.release = r));
    this.manifest = JSON.stringify({
      version,
      notes: "",
      pub_date: "2026-01-01T00:00:00Z",
      platforms: {
        "linux-x86_64": {
          url: `https://127.0.0.1:${this.port}/varlo-new`,
          signature: Buffer.from(signature).toString("base64"),
        },
      },
    });
  }

  letGo(): void {
    this.release?.();
  }

  async stop(): Promise<void> {
    this.letGo();
    this.server?.closeAllConnections();
    await new Promise<void>((r) => (this.server ? this.server.close(() => r()) : r()));
  }
}

// A stand-in for a new version of the program: it records that it was started
// and with which arguments. Padded so that the download comes in many pieces.
export function markerProgram(marker: string): Buffer {
  const script = `#!/bin/sh\necho "$@" > '${marker}'\nexit 0\n`;
  return Buffer.from(script + ("#" + "x".repeat(1023) + "\n").repeat(256));
}
