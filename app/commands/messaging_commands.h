#pragma once
// Opening a prepared chat message to a phone number in the messaging
// service, through the desktop's default handler for web links.
#include <expected>
#include <string>
#include <string_view>

#include "app/dispatch/dispatch.h"

// The service's deep-link address; the number and the text follow it.
inline constexpr std::string_view kWhatsAppBase = "https://wa.me";
inline constexpr std::string_view kBadWhatsAppNumber = "رقم الواتساب غلط";
// The most of the text's UTF-8 bytes that go into the link.
inline constexpr std::size_t kWhatsAppTextBytes = 500;

// Every byte but A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex).
std::string percent_encode(std::string_view bytes);

// base/number?text=encoded. The number is 10 to 15 ASCII digits as given
// (nothing is stripped); the text is cut at the last whole character within
// 500 bytes.
std::expected<std::string, std::string> whatsapp_link(std::string_view number, std::string_view text);

Reply cmd_open_whatsapp(const Call& call);
