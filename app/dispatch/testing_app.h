#pragma once
// Helpers for the tests only: an App on a fresh database with a clock that
// records its pauses instead of sleeping, and a one-line command call.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dispatch/app.h"
#include "app/dispatch/dispatch.h"
#include "ledger/core/json.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"

struct TestApp {
  TempDir dir;
  std::unique_ptr<App> app = std::make_unique<App>();
  std::vector<std::chrono::milliseconds> pauses;

  TestApp() {
    auto c = db_init(dir.file("accounting.db"));
    EXPECT_TRUE(c.has_value());
    if (c) app->state.db.conn = std::move(*c);
    app->dir.path = dir.path / "backups";
    app->clock.sleep = [this](std::chrono::milliseconds d) { pauses.push_back(d); };
  }

  Reply call(const std::string& cmd, Json args = Json::object()) {
    Request r;
    r.cmd = cmd;
    r.args = std::move(args);
    return dispatch(*app, r);
  }
  // The answer of a command that must succeed.
  Json ok(const std::string& cmd, Json args = Json::object()) {
    Reply r = call(cmd, std::move(args));
    EXPECT_TRUE(r.ok()) << cmd << ": " << r.error();
    return r.ok() ? Json::parse(r.json) : Json();
  }
  // The error text of a command that must fail.
  std::string err(const std::string& cmd, Json args = Json::object()) {
    Reply r = call(cmd, std::move(args));
    EXPECT_TRUE(r.failed()) << cmd << " answered " << r.json;
    return r.error();
  }

  Conn& conn() { return app->state.db.conn; }

  // The first administrator (signed in by its creation) and further users.
  void make_admin(const std::string& name = "boss", const std::string& password = "secret1") {
    ok("user_create", {{"name", name}, {"password", password}, {"role", "admin"}});
  }
  std::int64_t make_user(const std::string& name, const std::string& role, const std::string& password = "secret1") {
    return ok("user_create", {{"name", name}, {"password", password}, {"role", role}}).get<std::int64_t>();
  }
  void login(const std::string& name, const std::string& password = "secret1") {
    ok("login", {{"name", name}, {"password", password}});
  }
};

// The export writes into the Downloads folder and asks the desktop to show the
// file, open_whatsapp and backups_folder hand a link to the desktop: all are
// pointed into the test's folder, with no desktop to answer.
inline void desktop_isolate(const TempDir& dir) {
  const std::string home = (dir.path / "home").string();
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
  setenv("XDG_DATA_DIRS", (home + "/none").c_str(), 1);
  for (const char* v : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(v);
}
