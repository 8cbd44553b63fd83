/*
 * Compares plain prefixes; an empty dev_url is excluded because every address starts with it.
 */
#include "host/webhost/navigation.h"

bool is_app_page(std::string_view uri) {
  return uri.starts_with(app_origin);
}

bool navigation_allowed(std::string_view uri, std::string_view dev_url) {
  if (is_app_page(uri)) return true;
  return !dev_url.empty() && uri.starts_with(dev_url);
}
