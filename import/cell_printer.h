#pragma once
// How a Cell reads in a failing test's message.
#include <ostream>

#include "import/cell.h"

inline void PrintTo(const Cell& c, std::ostream* os) {
  switch (c.kind) {
    case Cell::Kind::Empty: *os << "Empty"; break;
    case Cell::Kind::Text: *os << "Text(\"" << c.text << "\")"; break;
    case Cell::Kind::Number: *os << "Number(" << c.number << ")"; break;
  }
}
