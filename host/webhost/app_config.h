#pragma once
// The program's configuration, fixed at build time: identity, the one
// window, the content-security policy, the updater settings, the embedded
// interface and the host facilities the page may call.
#include <span>
#include <string>
#include <vector>

#include "host/webhost/assets.h"

struct WindowConfig {
  std::string label;
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  std::string page;  // the address the window opens
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;  // manifest addresses, HTTPS only
  std::string pubkey;                  // Base64 of the two-line minisign public-key file
  std::string ca_file;                 // extra trusted certificates (test builds only), else empty
  std::string platform;                // the manifest's platform key
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
  WindowConfig window;
  std::string csp;
  UpdaterConfig updater;
  std::span<const EmbeddedFile> assets;
  std::vector<std::string> host_grants;  // the host facilities the page may call
  std::string dev_url;                   // development server page, empty unless built for it
  bool test_hooks = false;               // --automation and the test variables are honoured
};

// Builds the record. In a test build the updater settings can be replaced by
// VARLO_UPDATE_ENDPOINT, VARLO_UPDATE_PUBKEY and VARLO_UPDATE_CA.
AppConfig app_config();
