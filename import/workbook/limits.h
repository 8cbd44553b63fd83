#pragma once
// How much of an uploaded workbook the reader is willing to take in. The
// bytes come from outside, so every size is bounded before it is trusted.
#include <cstdint>

// An upload above this is no workbook the reader opens.
inline constexpr std::uint64_t kMaxUploadBytes = 100ull << 20;
// A compressed part may unpack to at most this many bytes, and to at most
// kMaxPartRatio times its compressed size (a zip bomb fails one or the other).
inline constexpr std::uint64_t kMaxPartBytes = 256ull << 20;
inline constexpr std::uint64_t kMaxPartRatio = 100;
// A sheet's grid, anchored at A1, may hold at most this many places: one for
// each empty row above the first used row, then (used rows) × (last used
// column + 1). See sheet_size.
inline constexpr std::uint64_t kMaxSheetCells = 2'000'000;
