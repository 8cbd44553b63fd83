#pragma once
// The whole business taken over from the ERP workbook in the `imp` session:
// the preview builds the new books in the scratch file and answers what it
// created, posted, refused and skipped; the apply puts them in place of the
// live books. Both only for an empty company.
#include <string_view>

#include "app/dispatch/dispatch.h"

inline constexpr std::string_view kErpNotEmpty =
    "استيراد ملف ERP كامل بيتعمل على بيانات فاضية بس. فيه بيانات متسجلة بالفعل.";
inline constexpr std::string_view kOpenErpFirst = "افتح ملف ERP الأول";

// No arguments; answers the report {"company", "start", "accounts", ...}.
Reply cmd_import_erp_preview(const Call& call);
// No arguments; null. Empties the `imp` session.
Reply cmd_import_erp_apply(const Call& call);
