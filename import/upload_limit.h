#pragma once
// The one size an upload of any kind may have (a list, an ERP workbook, an
// Access file) and the answer to one above it. Whoever receives the bytes
// (the window's web host, varlo-ipc, the upload commands) refuses such an
// upload before it is used, and holds no more of it than the limit.
#include <string_view>

#include "import/workbook/limits.h"

inline constexpr std::string_view kUploadTooLargeText = "الملف كبير أوي: أكبر من 100 ميجا";
