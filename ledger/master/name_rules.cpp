/*
 * Checks the length and characters of names and the length of contact texts, and shortens a name
 * for quoting in a message.
 */
#include "ledger/master/name_rules.h"

#include "ledger/core/text.h"

namespace {

constexpr std::size_t kQuotedChars = 40;

}  // namespace

bool is_hidden_control(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

Status name_check(std::string_view name) {
  if (char_count(name) > kNameMaxChars) return invalid("الاسم طويل أوي: أكتر من 200 حرف");
  // utf8_next moves i on by one character, which is why the loop has no step of its own.
  for (std::size_t i = 0; i < name.size();)
    if (is_hidden_control(utf8_next(name, i))) return invalid("الاسم فيه حروف تحكم مش مسموح بيها");
  return {};
}

Status contact_check(const std::optional<std::string>& phone, const std::optional<std::string>& address) {
  if (phone && char_count(*phone) > kContactMaxChars) return invalid("التليفون طويل أوي: أكتر من 200 حرف");
  if (address && char_count(*address) > kContactMaxChars) return invalid("العنوان طويل أوي: أكتر من 200 حرف");
  return {};
}

std::string name_quoted(std::string_view name) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t from = i;
    if (is_hidden_control(utf8_next(name, i))) continue;
    // The mark is added only on meeting a 41st visible character: exactly 40 come back whole, and
    // hidden controls are skipped before they count.
    if (chars == kQuotedChars) return out + "…";
    out.append(name.substr(from, i - from));
    ++chars;
  }
  return out;
}
