// The update strip against a local update server: offered a while after the
// frame shows, the download's progress, the installation and the restart
// into the new program; a failed update and a retry.
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { PROGRAM, Program, waitFor } from "./harness";
import { markerProgram, SigningKey, UpdateServer } from "./updateServer";

const dir = mkdtempSync(join(tmpdir(), "varlo-update-e2e-"));
const key = new SigningKey();
const server = new UpdateServer(dir);
const programs: Program[] = [];

beforeAll(async () => {
  await server.start();
});

afterAll(async () => {
  for (const p of programs) await p.stop();
  await server.stop();
  rmSync(dir, { recursive: true, force: true });
});

function program(): Program {
  const p = new Program(
    { VARLO_UPDATE_ENDPOINT: server.endpoint, VARLO_UPDATE_PUBKEY: key.configKey(), VARLO_UPDATE_CA: server.cert },
    true,
  );
  programs.push(p);
  return p;
}

const stripText = (p: Program) => p.text(".update-strip .update-text");

describe("the update strip", () => {
  it("offers a newer version after its pause, shows the download, installs it and restarts into it", async () => {
    const marker = join(dir, "started-new");
    const pkg = markerProgram(marker);
    server.publish("0.2.0", pkg, key.signFile(pkg), pkg.length / 2);
    server.manifestAsked = [];

    const p = program();
    await p.open();
    await waitFor("the frame", () => p.exists(".app"));
    const frameSeen = Date.now();
    expect(await p.exists(".update-strip")).toBe(false);

    const offer = await waitFor("the offer", () => stripText(p));
    expect(offer).toBe("فيه نسخة جديدة من Varlo (0.2.0). بياناتك مش هتتأثر.");
    // The check waits its pause after the frame appears before asking.
    expect(server.manifestAsked[0] - frameSeen).toBeGreaterThanOrEqual(2000);

    await p.clickText(".update-strip button", "حدّث دلوقتي");
    const busy = await waitFor("the progress", async () => {
      const t = await stripText(p);
      return t && /^بينزّل التحديث… \d+% البرنامج هيقفل ويفتح لوحده\.$/.test(t) ? t : null;
    });
    expect(Number(/(\d+)%/.exec(busy!)![1])).toBeGreaterThan(0);
    expect(await p.exists(".update-strip button")).toBe(false);

    server.letGo();
    await waitFor("the new program to start", async () => existsSync(marker), 30_000);
    expect(readFileSync(p.program).equals(pkg)).toBe(true);
    expect(readFileSync(marker, "utf8")).toContain("--automation");
  });

  it("shows the failed text for an update that does not verify, and tries again", async () => {
    const marker = join(dir, "started-retry");
    const pkg = markerProgram(marker);
    server.publish("0.2.0", pkg, new SigningKey().signFile(pkg));

    const p = program();
    await p.open();
    await waitFor("the offer", () => stripText(p));
    await p.clickText(".update-strip button", "حدّث دلوقتي");
    const failed = await waitFor("the failure", async () => {
      const t = await stripText(p);
      return t?.startsWith("التحديث ماكملش") ? t : null;
    });
    expect(failed).toBe("التحديث ماكملش. اتأكد من النت وجرّب تاني.");
    expect(readFileSync(p.program).equals(readFileSync(PROGRAM))).toBe(true);

    server.publish("0.2.0", pkg, key.signFile(pkg));
    await p.clickText(".update-strip button", "جرّب تاني");
    await waitFor("the new program to start", async () => existsSync(marker), 30_000);
    expect(readFileSync(p.program).equals(pkg)).toBe(true);
  });
});
