#pragma once
// The one reader of JSON values into the program's records, used for every
// IPC argument and every record the program reads from JSON.
//
// A record is declared once, by a table of its fields (RecordDef<R>); an
// enumeration by the list of its texts in value order (ChoiceDef<E>). Scalars,
// optionals and lists follow from the member types. A record is read from an
// object (members visited in ascending key order, keys that name no field
// passed over, missing fields settled afterwards in field order) or from an
// array in field order. Every refusal is one text, in the wording the
// interface has always shown: "missing field `x`", "invalid type: null,
// expected a string", "unknown variant `x`, expected `a` or `b`", ...
// An untagged enumeration (UntaggedDef<V>, a std::variant) is read as the
// first of its alternatives, in order, that accepts the value.
//
// Objects must come from nlohmann::json (Json), whose members are kept sorted
// by key with a repeated key keeping its last value; the first bad value in
// that order is the one reported.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "ledger/core/json.h"

template <class T>
using ReadResult = std::expected<T, std::string>;

// ---- The words of the refusals -------------------------------------------

// Shortest round-trip decimal, never with an exponent, ".0" added when whole.
std::string json_float_text(double v);
// Between double quotes, with \" \\ \n \r \t \0 and other control characters
// escaped; every other character as it is.
std::string json_quoted(std::string_view s);
// What was found: "null", "boolean `true`", "integer `5`", "floating point
// `5.0`", "string \"x\"", "sequence", "map".
std::string json_unexpected(const Json& v);

std::string read_invalid_type(const Json& found, std::string_view expected);
std::string read_invalid_value(std::string_view found, std::string_view expected);
std::string read_invalid_length(std::size_t length, std::string_view expected);
std::string read_missing_field(std::string_view key);
std::string read_unknown_variant(std::string_view given, std::span<const std::string_view> names);
std::string read_no_untagged_match(std::string_view name);

// The dispatcher's wrapper around a reader's refusal of one argument.
std::string invalid_args_text(std::string_view key, std::string_view command, std::string_view detail);
// The detail for an argument whose key is absent.
std::string missing_key_text(std::string_view command, std::string_view key);

// ---- Declaring records and enumerations ----------------------------------

enum class Presence {
  Required,  // absent: "missing field"; null: refused as a wrong type
  Optional,  // a std::optional member: absent or null gives none
  Default,   // absent: the fallback value; null: refused as a wrong type
};

template <class R, class M>
struct Field {
  std::string_view key;
  M R::*member;
  Presence presence;
  M fallback;
};

template <class R, class M>
Field<R, M> field_required(std::string_view key, M R::*member) {
  return {key, member, Presence::Required, M{}};
}
template <class R, class M>
Field<R, std::optional<M>> field_optional(std::string_view key, std::optional<M> R::*member) {
  return {key, member, Presence::Optional, std::nullopt};
}
template <class R, class M>
Field<R, M> field_default(std::string_view key, M R::*member, std::type_identity_t<M> fallback = M{}) {
  return {key, member, Presence::Default, std::move(fallback)};
}

// Specialise with:
//   static constexpr std::string_view name = "Voucher";
//   static inline const auto fields = std::tuple{field_required(...), ...};
// Fields in the record's order (the array form and the missing-field order).
template <class R>
struct RecordDef {};

// Specialise with: static constexpr std::array<std::string_view, N> names;
// the enumeration's values are 0 .. N-1 in that order.
template <class E>
struct ChoiceDef {};

// Specialise for a std::variant with: static constexpr std::string_view name
// = "Value"; its alternatives are tried in their order, and a value none of
// them accepts is refused with the name.
template <class V>
struct UntaggedDef {};

template <class R>
concept RecordType = requires {
  RecordDef<R>::name;
  RecordDef<R>::fields;
};

template <class E>
concept ChoiceType = std::is_enum_v<E> && requires { ChoiceDef<E>::names; };

template <class T>
inline constexpr bool is_variant_v = false;
template <class... A>
inline constexpr bool is_variant_v<std::variant<A...>> = true;

template <class V>
concept UntaggedType = is_variant_v<V> && requires { UntaggedDef<V>::name; };

template <ChoiceType E>
constexpr std::string_view choice_text(E e) {
  return ChoiceDef<E>::names[static_cast<std::size_t>(e)];
}

template <ChoiceType E>
constexpr std::optional<E> choice_from_text(std::string_view text) {
  const auto& names = ChoiceDef<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return static_cast<E>(i);
  return std::nullopt;
}

// ---- Reading -------------------------------------------------------------

// Other types may specialise JsonReader<T> with
//   static ReadResult<T> read(const Json& v);
template <class T>
struct JsonReader {};

template <class T>
ReadResult<T> json_read(const Json& v);

// An integer within [min, max]; `name` is how the refusal names the target
// type ("i64", "i32", "u32").
ReadResult<std::int64_t> json_read_integer(const Json& v, std::int64_t min, std::int64_t max,
                                           std::string_view name);
// The index of the text among `names`, from a string or a one-member object
// whose value is null.
ReadResult<std::size_t> json_read_choice(const Json& v, std::span<const std::string_view> names);

template <>
struct JsonReader<std::int64_t> {
  static ReadResult<std::int64_t> read(const Json& v) {
    return json_read_integer(v, INT64_MIN, INT64_MAX, "i64");
  }
};
template <>
struct JsonReader<std::int32_t> {
  static ReadResult<std::int32_t> read(const Json& v) {
    auto r = json_read_integer(v, INT32_MIN, INT32_MAX, "i32");
    if (!r) return std::unexpected(std::move(r).error());
    return static_cast<std::int32_t>(*r);
  }
};
template <>
struct JsonReader<std::uint32_t> {
  static ReadResult<std::uint32_t> read(const Json& v) {
    auto r = json_read_integer(v, 0, UINT32_MAX, "u32");
    if (!r) return std::unexpected(std::move(r).error());
    return static_cast<std::uint32_t>(*r);
  }
};
// Any JSON number, whole or not.
template <>
struct JsonReader<double> {
  static ReadResult<double> read(const Json& v) {
    if (!v.is_number()) return std::unexpected(read_invalid_type(v, "f64"));
    return v.get<double>();
  }
};
// Null alone, as the value-less alternative of an untagged enumeration.
template <>
struct JsonReader<std::monostate> {
  static ReadResult<std::monostate> read(const Json& v) {
    if (!v.is_null()) return std::unexpected(read_invalid_type(v, "unit"));
    return std::monostate{};
  }
};
template <>
struct JsonReader<bool> {
  static ReadResult<bool> read(const Json& v) {
    if (!v.is_boolean()) return std::unexpected(read_invalid_type(v, "a boolean"));
    return v.get<bool>();
  }
};
template <>
struct JsonReader<std::string> {
  static ReadResult<std::string> read(const Json& v) {
    if (!v.is_string()) return std::unexpected(read_invalid_type(v, "a string"));
    return v.get_ref<const std::string&>();
  }
};
template <class T>
struct JsonReader<std::optional<T>> {
  static ReadResult<std::optional<T>> read(const Json& v) {
    if (v.is_null()) return std::optional<T>{};
    auto r = json_read<T>(v);
    if (!r) return std::unexpected(std::move(r).error());
    return std::optional<T>(std::move(*r));
  }
};
template <class T>
struct JsonReader<std::vector<T>> {
  static ReadResult<std::vector<T>> read(const Json& v) {
    if (!v.is_array()) return std::unexpected(read_invalid_type(v, "a sequence"));
    std::vector<T> out;
    out.reserve(v.size());
    for (const auto& e : v) {
      auto r = json_read<T>(e);
      if (!r) return std::unexpected(std::move(r).error());
      out.push_back(std::move(*r));
    }
    return out;
  }
};

namespace record_detail {

// Calls f on each field in order while f returns true; false when stopped.
template <class Tuple, class F>
bool each_field(const Tuple& fields, F&& f) {
  return std::apply([&](const auto&... fd) { return (f(fd) && ...); }, fields);
}

template <class R, class M>
bool read_member(R& r, const Field<R, M>& fd, const Json& v, std::optional<std::string>& err) {
  auto x = json_read<M>(v);
  if (!x) {
    err = std::move(x).error();
    return false;
  }
  r.*fd.member = std::move(*x);
  return true;
}

template <class R>
ReadResult<R> record_read(const Json& v) {
  using Def = RecordDef<R>;
  const auto& fields = Def::fields;
  constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Def::fields)>>;
  R r{};
  std::optional<std::string> err;

  if (v.is_object()) {
    std::array<bool, count> seen{};
    for (auto it = v.begin(); it != v.end() && !err; ++it) {
      const std::string& key = it.key();
      std::size_t i = 0;
      each_field(fields, [&](const auto& fd) {
        const std::size_t idx = i++;
        if (fd.key != key) return true;
        seen[idx] = true;
        read_member(r, fd, it.value(), err);
        return false;
      });
    }
    if (err) return std::unexpected(std::move(*err));
    std::size_t i = 0;
    each_field(fields, [&](const auto& fd) {
      const std::size_t idx = i++;
      if (seen[idx]) return true;
      if (fd.presence == Presence::Required) {
        err = read_missing_field(fd.key);
        return false;
      }
      r.*fd.member = fd.fallback;
      return true;
    });
    if (err) return std::unexpected(std::move(*err));
    return r;
  }

  if (v.is_array()) {
    const std::size_t length = v.size();
    std::size_t i = 0;
    each_field(fields, [&](const auto& fd) {
      const std::size_t idx = i++;
      if (idx < length) return read_member(r, fd, v[idx], err);
      if (fd.presence == Presence::Required) {
        err = read_invalid_length(idx, "struct " + std::string(Def::name) + " with " + std::to_string(count) +
                                           " elements");
        return false;
      }
      r.*fd.member = fd.fallback;
      return true;
    });
    if (err) return std::unexpected(std::move(*err));
    if (length > count) return std::unexpected(read_invalid_length(length, "fewer elements in array"));
    return r;
  }

  return std::unexpected(read_invalid_type(v, "struct " + std::string(Def::name)));
}

template <class V, std::size_t I = 0>
ReadResult<V> untagged_read(const Json& v) {
  if constexpr (I == std::variant_size_v<V>) {
    return std::unexpected(read_no_untagged_match(UntaggedDef<V>::name));
  } else {
    auto r = json_read<std::variant_alternative_t<I, V>>(v);
    if (r) return V(std::in_place_index<I>, std::move(*r));
    return untagged_read<V, I + 1>(v);
  }
}

}  // namespace record_detail

template <class T>
ReadResult<T> json_read(const Json& v) {
  if constexpr (RecordType<T>) {
    return record_detail::record_read<T>(v);
  } else if constexpr (ChoiceType<T>) {
    const auto& names = ChoiceDef<T>::names;
    auto r = json_read_choice(v, std::span<const std::string_view>(names.data(), names.size()));
    if (!r) return std::unexpected(std::move(r).error());
    return static_cast<T>(*r);
  } else if constexpr (UntaggedType<T>) {
    return record_detail::untagged_read<T>(v);
  } else {
    return JsonReader<T>::read(v);
  }
}

// ---- Command arguments ---------------------------------------------------

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

// Reads the argument `key` of `command` from the arguments object. An absent
// key gives none for an optional T and is refused otherwise; every refusal
// comes wrapped as "invalid args `key` for command `command`: ...".
template <class T>
ReadResult<T> arg_read(const Json& args, std::string_view command, std::string_view key) {
  const Json* value = nullptr;
  if (args.is_object()) {
    auto it = args.find(std::string(key));
    if (it != args.end()) value = &*it;
  }
  if (!value) {
    if constexpr (is_optional_v<T>) return T{};
    return std::unexpected(invalid_args_text(key, command, missing_key_text(command, key)));
  }
  auto r = json_read<T>(*value);
  if (!r) return std::unexpected(invalid_args_text(key, command, r.error()));
  return r;
}
