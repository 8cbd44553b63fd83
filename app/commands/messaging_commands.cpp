/*
 * Turns a phone number and a message into a web link and asks the desktop to open it. The command
 * reads its arguments, passes through the database frame, then builds the link from the checked
 * number and the shortened, percent-encoded text. Each failure on the way ends the command with
 * that error as its answer.
 */
#include "app/commands/messaging_commands.h"

#include <algorithm>

#include "app/dispatch/handler_frame.h"
#include "ledger/core/text.h"
#include "platform/platform.h"

std::string percent_encode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    // Taken as unsigned because a negative char would fail the ranges and index kHex out of
    // bounds: 0xD8 becomes %D8.
    const auto b = static_cast<unsigned char>(ch);
    const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                       b == '_' || b == '.' || b == '~';
    if (plain) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    }
  }
  return out;
}

std::expected<std::string, std::string> whatsapp_link(std::string_view number, std::string_view text) {
  const bool digits = std::all_of(number.begin(), number.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  // all_of holds for an empty number, so the length test is what refuses it.
  if (!digits || number.size() < 10 || number.size() > 15) return std::unexpected(std::string(kBadWhatsAppNumber));
  // The cut comes before the encoding, so no %XX is ever split; 500 bytes can become 1500 here.
  return std::string(kWhatsAppBase) + "/" + std::string(number) + "?text=" +
         percent_encode(utf8_prefix(text, kWhatsAppTextBytes));
}

Reply cmd_open_whatsapp(const Call& call) {
  auto number = ARG(call, std::string, "number");
  auto text = ARG(call, std::string, "text");
  // The check of the row only; the link is opened outside the lock.
  Reply checked = with_db(call, [](Db&) { return reply_null(); });
  if (!checked.ok()) return checked;
  auto link = whatsapp_link(number, text);
  if (!link) return reply_error(link.error());
  return reply_unit(platform_open_uri(*link));
}
