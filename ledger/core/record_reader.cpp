/*
 * Holds the untemplated half of the JSON reader: the wording of refusals, and the reading of
 * integers and enumeration texts. The templates in the header call json_read_integer and
 * json_read_choice, then cast the result to the target type. Failures come back as text in
 * ReadResult, built from json_unexpected for what was found and a phrase for what was expected.
 * Since these texts reach the caller as they are, a change of wording here changes what the
 * interface shows.
 */
#include "ledger/core/record_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ledger/core/text.h"

std::string json_float_text(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // The shortest digits that read back as v, laid out without an exponent.
  char buf[64];
  // Scientific form always has an 'e', which the parsing below relies on, and its shortest digits
  // fit easily in the buffer.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  std::string out;
  if (!s.empty() && s.front() == '-') {
    out = "-";
    s.remove_prefix(1);
  }
  const std::size_t e_at = s.find('e');
  std::string digits;
  for (char ch : s.substr(0, e_at))
    if (ch != '.') digits += ch;
  int exp = 0;
  std::string_view e = s.substr(e_at + 1);
  // from_chars accepts a minus sign but not a plus, so the plus of e+03 has to go first.
  if (!e.empty() && e.front() == '+') e.remove_prefix(1);
  std::from_chars(e.data(), e.data() + e.size(), exp);

  // 1234.5 arrives as 1.2345e+03: digits 12345, point 4, giving 1234.5. 0.0015 has digits 15 and
  // point -2, so two zeros follow "0.". 1e+21 has point 22 and gets 21 zeros, then ".0".
  const long point = static_cast<long>(exp) + 1;  // digits before the decimal point
  const long n = static_cast<long>(digits.size());
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else if (point >= n) {
    out += digits;
    out.append(static_cast<std::size_t>(point - n), '0');
    out += ".0";
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

std::string json_quoted(std::string_view s) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t start = i;
    // utf8_next moves i past the character, so start to i spans its original bytes, which are
    // copied unchanged when no escape is needed. The continue statements in the switch go on with
    // the while loop.
    const char32_t c = utf8_next(s, i);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case 0: out += "\\0"; continue;
      default: break;
    }
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
      out += hex;
    } else {
      out.append(s.substr(start, i - start));
    }
  }
  out += '"';
  return out;
}

std::string json_unexpected(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_integer: return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    // Kept apart from the signed case so that values above INT64_MAX print in full instead of
    // turning negative.
    case Json::value_t::number_unsigned: return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float: return "floating point `" + json_float_text(v.get<double>()) + "`";
    case Json::value_t::string: return "string " + json_quoted(v.get_ref<const std::string&>());
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    case Json::value_t::binary: return "byte array";
    case Json::value_t::discarded: break;
  }
  return "null";
}

std::string read_invalid_type(const Json& found, std::string_view expected) {
  return "invalid type: " + json_unexpected(found) + ", expected " + std::string(expected);
}

std::string read_invalid_value(std::string_view found, std::string_view expected) {
  return "invalid value: " + std::string(found) + ", expected " + std::string(expected);
}

std::string read_invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string read_missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

// The wording depends on the count: two names give "expected `a` or `b`", three give "expected one
// of `a`, `b`, `c`".
std::string read_unknown_variant(std::string_view given, std::span<const std::string_view> names) {
  std::string out = "unknown variant `" + std::string(given) + "`, ";
  if (names.empty()) return out + "there are no variants";
  out += "expected ";
  auto tick = [](std::string_view n) { return "`" + std::string(n) + "`"; };
  if (names.size() == 1) return out + tick(names[0]);
  if (names.size() == 2) return out + tick(names[0]) + " or " + tick(names[1]);
  out += "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += tick(names[i]);
  }
  return out;
}

std::string read_no_untagged_match(std::string_view name) {
  return "data did not match any variant of untagged enum " + std::string(name);
}

std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view detail) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(detail);
}

std::string missing_key_text(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

ReadResult<std::int64_t> json_read_integer(const Json& v, std::int64_t min, std::int64_t max,
                                           std::string_view name) {
  // Must come before the signed test, as is_number_integer is also true for unsigned values and
  // reading 2^63 as signed would make it negative. Only the upper bound is tested here, so min
  // must be 0 or less.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    // A negative max is caught first, because cast to unsigned it would become huge and let
    // everything through.
    if (max < 0 || u > static_cast<std::uint64_t>(max))
      return std::unexpected(read_invalid_value(json_unexpected(v), name));
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    if (i < min || i > max) return std::unexpected(read_invalid_value(json_unexpected(v), name));
    return i;
  }
  // Floats end here even when whole: 5.0 is refused with "invalid type: floating point `5.0`,
  // expected i64".
  return std::unexpected(read_invalid_type(v, name));
}

ReadResult<std::size_t> json_read_choice(const Json& v, std::span<const std::string_view> names) {
  // The match is exact, including case, and the index found is later cast to the enumeration, so
  // the order of names must follow its values.
  auto index_of = [&](const std::string& text) -> ReadResult<std::size_t> {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == text) return i;
    return std::unexpected(read_unknown_variant(text, names));
  };
  if (v.is_string()) return index_of(v.get_ref<const std::string&>());
  if (v.is_object()) {
    // The one-member form {"cash": null} names the same value.
    if (v.size() != 1) return std::unexpected(read_invalid_value("map", "map with a single key"));
    auto it = v.begin();
    auto i = index_of(it.key());
    // An unknown name is reported before a bad value: {"cash": 5} gets "invalid type: integer `5`,
    // expected unit" only if cash is a known name.
    if (!i) return i;
    if (!it.value().is_null()) return std::unexpected(read_invalid_type(it.value(), "unit"));
    return i;
  }
  return std::unexpected(read_invalid_type(v, "string or map"));
}
