#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears one environment variable for the length of a test.
struct EnvVar {
  std::string name;
  std::optional<std::string> old;
  EnvVar(std::string n, const char* value) : name(std::move(n)) {
    if (const char* o = std::getenv(name.c_str())) old = o;
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }
  ~EnvVar() {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
};

TEST(PlatformDataDir, FollowsXdgDataHomeOnlyWhenAbsolute) {
  EnvVar home("HOME", "/home/someone");
  {
    EnvVar xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(platform_data_dir(), std::filesystem::path("/srv/data"));
  }
  struct Case {
    const char* xdg;
  } fallbacks[] = {{nullptr}, {""}, {"relative/dir"}};
  for (const auto& c : fallbacks) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(platform_data_dir(), std::filesystem::path("/home/someone/.local/share")) << (c.xdg ? c.xdg : "unset");
  }
}

TEST(PlatformOpen, ReportsAFailureInsteadOfRunningAnything) {
  // A scheme no handler is registered for: the desktop says so, nothing runs.
  auto r = platform_open_uri("varlo-no-such-scheme:nothing");
  ASSERT_FALSE(r.has_value());
  EXPECT_FALSE(r.error().empty());
}

}  // namespace
