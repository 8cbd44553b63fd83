import { defineConfig } from "vitest/config";

// The end-to-end tests drive the real program; each file has its own
// program, driver and database, and the files run one after the other.
export default defineConfig({
  test: {
    include: ["e2e/**/*.e2e.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
});
