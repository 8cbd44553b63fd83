#pragma once
// Which addresses the window may show: only the program's own page, and, in
// a developer build that asks for it, the interface's development server.
#include <string_view>

inline constexpr std::string_view app_origin = "varlo://localhost/";

bool navigation_allowed(std::string_view uri, std::string_view dev_url);

// True when uri is the program's own page (a path under app_origin).
bool is_app_page(std::string_view uri);
