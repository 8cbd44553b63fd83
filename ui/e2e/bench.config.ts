import { defineConfig } from "vitest/config";

// The screens' benchmark: the real program on a large book, never part of
// the tests (bench/screens.sh runs it).
export default defineConfig({
  test: {
    include: ["e2e/**/*.bench-e2e.ts"],
    environment: "node",
    fileParallelism: false,
    testTimeout: 1_800_000,
    hookTimeout: 1_800_000,
  },
});
