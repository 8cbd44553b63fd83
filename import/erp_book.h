#pragma once
// The ERP workbook: the spreadsheet export of another accounting program,
// known by its fixed Arabic sheet names. The names live here once, for the
// upload's recognition test and for the import that reads the sheets.
#include <array>
#include <string_view>

#include "import/workbook/workbook.h"

// The sheets, named byte for byte as the export writes them (no trimming,
// no normalisation when they are compared).
namespace erp_sheet {
inline constexpr std::string_view settings = "الإعدادات";
inline constexpr std::string_view accounts = "دليل الحسابات";
inline constexpr std::string_view customers = "العملاء";
inline constexpr std::string_view suppliers = "الموردين";
inline constexpr std::string_view items = "الأصناف";
inline constexpr std::string_view sales = "المبيعات";
inline constexpr std::string_view sale_returns = "مردودات المبيعات";
inline constexpr std::string_view purchases = "المشتريات";
inline constexpr std::string_view purchase_returns = "مردودات المشتريات";
inline constexpr std::string_view receipts = "سندات القبض";
inline constexpr std::string_view payments = "سندات الدفع";
inline constexpr std::string_view stock_counts = "تسوية المخزون";
inline constexpr std::string_view journals = "قيود اليومية";
inline constexpr std::string_view fixed_assets = "سجل الأصول الثابتة";
inline constexpr std::string_view employees = "الموظفين";
inline constexpr std::string_view payroll = "المرتبات";
}  // namespace erp_sheet

// The eleven sheets that make a workbook an ERP workbook, in the order they
// are looked for. The import needs two more (stock counts, journals) and
// reports their absence itself; the last three are optional.
inline constexpr std::array<std::string_view, 11> kErpRecognitionSheets{
    erp_sheet::settings,     erp_sheet::accounts,  erp_sheet::customers,
    erp_sheet::suppliers,    erp_sheet::items,     erp_sheet::sales,
    erp_sheet::sale_returns, erp_sheet::purchases, erp_sheet::purchase_returns,
    erp_sheet::receipts,     erp_sheet::payments,
};

// True when every recognition sheet is among the workbook's sheet names;
// other sheets may stand anywhere. Looks at the names only.
bool is_erp_book(const Workbook& book);
