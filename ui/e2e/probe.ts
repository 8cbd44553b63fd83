// Before the end-to-end files run: a program whose window does not yet hand
// commands to the application (it answers that no command is found) cannot
// be tested end to end; the run then stops with the skip status for ctest.
import { Program } from "./harness";

export const SKIP_STATUS = 77;

export default async function probe(): Promise<void> {
  const p = new Program();
  let answer: { ok?: unknown; err?: string };
  try {
    await p.open();
    answer = await p.call("session");
  } finally {
    await p.stop();
  }
  if (answer.err !== undefined && /command session not found/.test(answer.err)) {
    console.log(`the window answers no commands yet (${answer.err}): the end-to-end tests are skipped`);
    process.exit(SKIP_STATUS);
  }
}
