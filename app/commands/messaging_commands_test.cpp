/*
 * Checks the link building directly and then the whole command against a desktop made up for the
 * test. The direct tests fix the accepted numbers, the encoding and the cut at 500 bytes. The
 * command tests run requests through run_ipc in an environment whose default https handler is a
 * script that records the link, or in one with no handler at all.
 */
#include "app/commands/messaging_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ipc/testing_ipc.h"

namespace fs = std::filesystem;
using namespace testing_ipc;

namespace {

TEST(WhatsAppLink, NumberIsTenToFifteenAsciiDigitsTakenAsGiven) {
  struct Case {
    const char* number;
    bool ok;
  } cases[] = {
      {"201234567890", true},   {"0123456789", true},     {"123456789012345", true},
      {"+201234567890", false}, {"123456789", false},     {"1234567890123456", false},
      {"20 1234567890", false}, {"20-1234567890", false}, {"", false},
      {"٠١٢٣٤٥٦٧٨٩", false},  // Arabic-Indic digits are not ASCII digits
  };
  for (const auto& c : cases) {
    auto link = whatsapp_link(c.number, "x");
    EXPECT_EQ(link.has_value(), c.ok) << c.number;
    if (!c.ok) {
      EXPECT_EQ(link.error(), kBadWhatsAppNumber) << c.number;
    }
  }
  EXPECT_EQ(whatsapp_link("201234567890", "Hi there"), "https://wa.me/201234567890?text=Hi%20there");
}

TEST(WhatsAppLink, TextIsPercentEncodedByteByByteAndCutOnAWholeCharacter) {
  EXPECT_EQ(percent_encode("AZaz09-_.~"), "AZaz09-_.~");
  EXPECT_EQ(percent_encode(" !*'()&=+/?#%\n"), "%20%21%2A%27%28%29%26%3D%2B%2F%3F%23%25%0A");
  EXPECT_EQ(percent_encode("سلام"), "%D8%B3%D9%84%D8%A7%D9%85");
  // The explicit length keeps the zero byte, where a bare literal would end before it.
  EXPECT_EQ(percent_encode(std::string("\xff\x00", 2)), "%FF%00");

  const std::string base = "https://wa.me/201234567890?text=";
  struct Case {
    std::string text;
    std::string kept;  // the bytes that go into the link
  } cases[] = {
      {std::string(500, 'a'), std::string(500, 'a')},
      {std::string(501, 'a'), std::string(500, 'a')},
      // A two-byte letter across the 500th byte is left out whole.
      {std::string(499, 'a') + "ع", std::string(499, 'a')},
      {std::string(498, 'a') + "ع" + "b", std::string(498, 'a') + "ع"},
      // Four bytes starting at byte 498.
      {std::string(497, 'a') + "😀", std::string(497, 'a')},
      {"", ""},
  };
  // A character stays only if its last byte falls within the 500: 498 + 2 = 500 keeps the Arabic
  // letter and drops the b, while 499 + 2 = 501 and 497 + 4 = 501 lose the last character whole.
  for (const auto& c : cases) {
    auto link = whatsapp_link("201234567890", c.text);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(*link, base + percent_encode(c.kept)) << c.text.size();
  }
}

// A desktop of its own: one application, the default for https links, that
// writes the link it is given into a file.
struct FakeDesktop {
  // Must stay declared before recorded, whose initializer reads the sandbox's path.
  Sandbox s;
  fs::path recorded = s.tmp.path / "opened.txt";

  // Points both the data and the configuration directories into the sandbox, so the applications
  // installed on the machine cannot answer for the test. Without a handler the applications
  // directory exists but is empty.
  std::map<std::string, std::string> env(bool with_handler) {
    const fs::path data = s.tmp.path / (with_handler ? "data" : "empty");
    fs::create_directories(data / "applications");
    fs::create_directories(s.tmp.path / "config");
    auto e = s.env_db((s.tmp.path / "a.db").string());
    e["XDG_DATA_HOME"] = data.string();
    e["XDG_DATA_DIRS"] = data.string();
    e["XDG_CONFIG_HOME"] = (s.tmp.path / "config").string();
    e["XDG_CONFIG_DIRS"] = (s.tmp.path / "config").string();
    if (with_handler) {
      const fs::path script = s.tmp.path / "record.sh";
      // The script writes to a .part file and then renames it, so the waiting test never finds a
      // half-written link under the final name. printf '%s' adds no newline, which lets the test
      // compare the content exactly.
      std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << recorded.string() << ".part'\nmv '"
                            << recorded.string() << ".part' '" << recorded.string() << "'\n";
      // The desktop entry runs the script directly, so it needs the execute permission.
      fs::permissions(script, fs::perms::owner_all);
      // In a desktop entry %u stands for the single link being opened; the script receives it as
      // $1.
      std::ofstream(data / "applications" / "fake-browser.desktop")
          << "[Desktop Entry]\nType=Application\nName=Fake browser\nExec=\"" << script.string()
          << "\" %u\nMimeType=x-scheme-handler/https;\n";
      std::ofstream(data / "applications" / "mimeapps.list")
          << "[Default Applications]\nx-scheme-handler/https=fake-browser.desktop\n";
    }
    return e;
  }

  // The handler runs on its own; wait (bounded) for what it wrote.
  std::string wait_recorded() {
    // Waits at most 500 × 20 ms, about ten seconds, and stops as soon as the file exists.
    for (int i = 0; i < 500 && !fs::exists(recorded); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return slurp(recorded);
  }
};

std::string whatsapp(const std::string& number, const std::string& text) {
  return req("open_whatsapp", {{"number", number}, {"text", text}});
}

TEST(OpenWhatsApp, HandsTheLinkToTheDefaultHandler) {
  FakeDesktop d;
  // The number with a plus is refused before anything is opened, so the recorded link can only
  // come from the second request.
  IpcRun r = run_ipc(d.s.tmp.path, d.env(true),
                     {whatsapp("+201234567890", "Hi there"), whatsapp("201234567890", "Hi there")});
  ASSERT_EQ(r.lines.size(), 2u) << r.out << r.err;
  EXPECT_EQ(r.lines[0], R"({"err":"رقم الواتساب غلط"})");
  EXPECT_EQ(r.lines[1], R"({"ok":null})");
  EXPECT_EQ(d.wait_recorded(), "https://wa.me/201234567890?text=Hi%20there");
}

TEST(OpenWhatsApp, WithoutAHandlerAnswersTheDesktopsError) {
  FakeDesktop d;
  IpcRun r = run_ipc(d.s.tmp.path, d.env(false), {whatsapp("201234567890", "Hi")});
  ASSERT_EQ(r.lines.size(), 1u) << r.out << r.err;
  Json line = Json::parse(r.lines[0]);
  ASSERT_TRUE(line.contains("err")) << r.lines[0];
  // The wording belongs to the desktop and may differ between systems, so only its presence is
  // checked.
  EXPECT_FALSE(line["err"].get<std::string>().empty());
}

}  // namespace
