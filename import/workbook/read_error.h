#pragma once
// Why the reader gave up on a workbook or a sheet. The users never see these
// (the import turns every one into its own Arabic text); tests and logs do.
#include <expected>
#include <string>

struct ReadError {
  enum class Kind {
    NotWorkbook,  // no format the reader knows
    TooLarge,     // a limit of limits.h
    Encrypted,    // protected by a password
    Damaged,      // a known format, but its content does not hold together
    NoSheet,      // no sheet of that name
  };
  Kind kind = Kind::Damaged;
  std::string detail;  // English, for developers
};

template <class T>
using BookResult = std::expected<T, ReadError>;

inline std::unexpected<ReadError> read_fail(ReadError::Kind kind, std::string detail) {
  return std::unexpected(ReadError{kind, std::move(detail)});
}
inline std::unexpected<ReadError> damaged(std::string detail) {
  return read_fail(ReadError::Kind::Damaged, std::move(detail));
}
