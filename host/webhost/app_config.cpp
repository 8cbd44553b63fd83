/*
 * Fills one AppConfig from build-time macros and fixed values; with VARLO_TEST_HOOKS defined,
 * environment variables may then replace the updater settings. The final endpoint cleanup has to
 * follow both steps.
 */
#include "host/webhost/app_config.h"

#include <cstdlib>

#ifndef VARLO_UPDATE_ENDPOINT_DEFAULT
#define VARLO_UPDATE_ENDPOINT_DEFAULT ""
#endif
#ifndef VARLO_UPDATE_PUBKEY_DEFAULT
#define VARLO_UPDATE_PUBKEY_DEFAULT ""
#endif
#ifndef VARLO_DEV_URL
#define VARLO_DEV_URL ""
#endif
#ifndef VARLO_VERSION
#define VARLO_VERSION "0.1.1"
#endif

namespace {

// A variable that is set but empty counts as unset, so it cannot blank out the fallback.
std::string env_or(const char* name, std::string fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

}  // namespace

AppConfig app_config() {
  AppConfig c;
  c.product_name = "Varlo";
  c.version = VARLO_VERSION;
  c.identifier = "com.torvane.accounting";
  c.description = "برنامج المحاسبة";
  c.window = WindowConfig{"main", "Varlo", 1200, 760, 900, 600, "varlo://localhost/index.html"};
  c.csp =
      "default-src 'self'; style-src 'self' 'unsafe-inline'; font-src 'self'; img-src 'self' data:; "
      "connect-src 'self'";
  c.updater.endpoints = {VARLO_UPDATE_ENDPOINT_DEFAULT};
  c.updater.pubkey = VARLO_UPDATE_PUBKEY_DEFAULT;
  c.updater.platform = "linux-x86_64";
  c.assets = embedded_files();
  c.host_grants = {"updater.check", "updater.download_and_install", "process.restart"};
  c.dev_url = VARLO_DEV_URL;
#ifdef VARLO_TEST_HOOKS
  c.test_hooks = true;
  if (const char* e = std::getenv("VARLO_UPDATE_ENDPOINT"); e && *e) c.updater.endpoints = {e};
  c.updater.pubkey = env_or("VARLO_UPDATE_PUBKEY", c.updater.pubkey);
  c.updater.ca_file = env_or("VARLO_UPDATE_CA", "");
#endif
  // An empty address would fail in https_get with a misleading HTTPS error; with the list cleared,
  // update_check reports that no update address is configured.
  if (!c.updater.endpoints.empty() && c.updater.endpoints.front().empty()) c.updater.endpoints.clear();
  return c;
}
