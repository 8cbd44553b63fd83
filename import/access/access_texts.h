#pragma once
// The refusals of an Access upload, as the user reads them. The helper
// program and the reading both word their failures with these.
#include <string_view>

inline constexpr std::string_view kOdbcUnavailable = "مقدرناش نشغّل ODBC على الجهاز ده.";
inline constexpr std::string_view kOdbcUnknownError = "غلط غير معروف من ODBC";
// The last line is the way around that needs no driver on this machine.
inline constexpr std::string_view kAccessDriverMissing =
    "مكتبة قراءة ملفات Access مش متسطبة على الجهاز. سطّب الحزمة odbc-mdbtools وجرّب تاني.\n"
    "أو: افتح الملف في Access على جهاز ويندوز، وصدّر كل جدول (العملاء، الموردين، الأصناف) لـ Excel أو CSV، "
    "واستورده من هنا كقايمة.";
inline constexpr std::string_view kAccessPassword =
    "الملف عليه كلمة سر. افتحه في Access وشيل كلمة السر (أو صدّر الجداول لـ Excel) وجرّب تاني.";
inline constexpr std::string_view kAccessDamaged =
    "الملف ده مش قاعدة بيانات Access سليمة (ممكن يكون بايظ أو مش ملف Access أصلًا). جرّب نسخة احتياطية تانية، "
    "أو افتحه في Access واعمل «ضغط وإصلاح» وجرّب تاني.";
// A file that opens but lists no table: the driver cannot tell an encrypted
// file from a damaged one, so the user is told both.
inline constexpr std::string_view kAccessDamagedOrPassword =
    "الملف ده يا إما عليه كلمة سر يا إما بايظ، فمقدرناش نقرا جداوله. لو عليه كلمة سر، افتحه في Access وشيل كلمة السر "
    "(أو صدّر الجداول لـ Excel) وجرّب تاني؛ ولو بايظ، جرّب نسخة احتياطية تانية، أو افتحه في Access واعمل «ضغط وإصلاح» "
    "وجرّب تاني.";
// A file whose tables hold more than the program reads at once.
inline constexpr std::string_view kAccessTooLarge =
    "ملف Access ده فيه بيانات أكتر من اللي البرنامج يقدر يقراه مرة واحدة. صدّر الجداول لـ Excel واستوردها كقوايم.";
