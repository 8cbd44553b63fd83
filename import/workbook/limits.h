#pragma once
// How much of an uploaded workbook the reader is willing to take in. The
// bytes come from outside, so every size is bounded before it is trusted.
#include <cstddef>
#include <cstdint>

// An upload above this is no workbook the reader opens.
inline constexpr std::uint64_t kMaxUploadBytes = 100ull << 20;
// A compressed part may unpack to at most this many bytes, and to at most
// kMaxPartRatio times its compressed size (a zip bomb fails one or the other).
inline constexpr std::uint64_t kMaxPartBytes = 256ull << 20;
inline constexpr std::uint64_t kMaxPartRatio = 100;
// A part read whole (the workbook part, relationships, an xlsb part) may
// unpack to at most this many bytes; the parts read in a stream (the xlsx and
// ods sheets, the xlsx shared strings) to kMaxPartBytes.
inline constexpr std::uint64_t kMaxWholePartBytes = 64ull << 20;
// A workbook may list at most this many sheets, whose names together take
// at most kMaxSheetNameBytes.
inline constexpr std::uint64_t kMaxSheets = 10'000;
inline constexpr std::uint64_t kMaxSheetNameBytes = 1ull << 20;
// A cell's text is cut after this many characters (the office suites' own
// limit for a cell), however much the file holds; while a parser collects a
// text it keeps at most kMaxCellBytes of it (four bytes a character).
inline constexpr std::size_t kMaxCellChars = 32'767;
inline constexpr std::size_t kMaxCellBytes = 4 * kMaxCellChars;
// An xlsx text is collected to this many bytes before its _xHHHH_ escapes
// are undone (seven bytes that may stand for one), and cut to kMaxCellBytes
// after.
inline constexpr std::size_t kMaxEscapedCellBytes = 7 * kMaxCellBytes;
// The texts of one sheet together may take at most this many bytes, counted
// as the imports hold and show them: after every repeat and expansion, each
// text cut, and each byte weighed as an answer in JSON writes it (shown_bytes
// in text.h). With the cells below, the largest upload and its shared
// strings, that is what keeps a preview within 512 MiB.
inline constexpr std::uint64_t kMaxSheetTextBytes = 24ull << 20;
// A workbook's table of shared strings may hold at most this many strings,
// of at most this many bytes together.
inline constexpr std::uint64_t kMaxSharedStrings = 2'000'000;
inline constexpr std::uint64_t kMaxSharedTextBytes = 16ull << 20;
// A sheet's grid, anchored at A1, may hold at most this many places: one for
// each empty row above the first used row, then (used rows) × (last used
// column + 1). See sheet_size.
inline constexpr std::uint64_t kMaxSheetCells = 2'000'000;
