// Each report command's answer as the report card draws, prints and exports it.
import type {
  BalanceSheet,
  CashFlow,
  EquityChanges,
  FinNotes,
  IncomeStatement,
  LedgerStatement,
  MonthlyRow,
  Section,
  StockRow,
  TrialRow,
  VatMonth,
  VatReturn,
  VatSummary,
} from "../../client/commands";
import { showDate } from "../../format/dates";
import { ACCOUNT_TYPE_NAMES, DOC_KIND_NAMES, MONTH_NAMES } from "../../names";
import type { Column, ReportSpec, Row } from "../../report/spec";
import { periodText } from "./period";

const ITEM: Column = { title: "البند", kind: "text", width: 45 };
const AMOUNT: Column = { title: "المبلغ", kind: "money" };
// The wider first column of the statements of cash flow and the notes.
export const STATEMENT_COLUMNS: Column[] = [{ title: "البند", kind: "text", width: 50 }, AMOUNT];

export const line = (label: string, amount: number | null): Row => ({ style: "line", cells: [label, amount] });
const head = (label: string): Row => ({ style: "head", cells: [label, null] });
const sub = (label: string, amount: number): Row => ({ style: "sub", cells: [label, amount] });
const total = (label: string, amount: number): Row => ({ style: "total", cells: [label, amount] });

export function sectionRows(s: Section, withHead: boolean): Row[] {
  return [
    ...(withHead ? [head(s.title)] : []),
    ...s.lines.map((l) => line(`${l.code}  ${l.name}`, l.amount)),
    sub(`إجمالي ${s.title}`, s.total),
  ];
}

export const accountTypeName = (type: string) => (Object.hasOwn(ACCOUNT_TYPE_NAMES, type) ? ACCOUNT_TYPE_NAMES[type] : type);

export const monthName = (month: string) => MONTH_NAMES[Number(month.slice(5, 7)) - 1] ?? month;

export function incomeSpec(a: IncomeStatement, from: string, to: string): ReportSpec {
  return {
    title: "قائمة الدخل",
    subtitle: periodText(from, to),
    columns: [ITEM, AMOUNT],
    rows: [
      ...sectionRows(a.sales, true),
      ...sectionRows(a.cost_of_sales, true),
      total("مجمل الربح", a.gross_profit),
      ...a.expenses.flatMap((s) => sectionRows(s, true)),
      sub("إجمالي المصروفات", a.total_expenses),
      total("الربح من التشغيل", a.operating_profit),
      ...a.other_revenue.flatMap((s) => sectionRows(s, true)),
      total(a.net_profit >= 0 ? "صافي الربح" : "صافي الخسارة", a.net_profit),
    ],
  };
}

export function balanceSpec(a: BalanceSheet): ReportSpec {
  return {
    title: "المركز المالي",
    subtitle: `في ${showDate(a.as_of)}`,
    columns: [ITEM, AMOUNT],
    rows: [
      head("الأصول"),
      ...a.assets.flatMap((s) => sectionRows(s, true)),
      total("إجمالي الأصول", a.total_assets),
      head("الالتزامات"),
      ...a.liabilities.flatMap((s) => sectionRows(s, true)),
      total("إجمالي الالتزامات", a.total_liabilities),
      ...sectionRows(a.equity, true),
      line("صافي ربح (خسارة) الفترات حتى التاريخ", a.profit),
      sub("إجمالي حقوق الملكية", a.total_equity),
      total("إجمالي الالتزامات وحقوق الملكية", a.total_liabilities + a.total_equity),
    ],
  };
}

export function trialSpec(rows: TrialRow[], from: string, to: string): ReportSpec {
  const kept = rows.filter((r) => r.opening_debit !== 0 || r.opening_credit !== 0 || r.debit !== 0 || r.credit !== 0);
  const sums = [0, 0, 0, 0, 0, 0];
  const lines: Row[] = kept.map((r) => {
    const amounts = [r.opening_debit, r.opening_credit, r.debit, r.credit, r.balance > 0 ? r.balance : 0, r.balance < 0 ? -r.balance : 0];
    amounts.forEach((v, i) => (sums[i] += v));
    return { style: "line", cells: [r.code, r.name, accountTypeName(r.type), ...amounts] };
  });
  const money = (title: string): Column => ({ title, kind: "money" });
  return {
    title: "ميزان المراجعة",
    subtitle: periodText(from, to),
    columns: [
      { title: "الكود", kind: "text", width: 8 },
      { title: "الحساب", kind: "text" },
      { title: "النوع", kind: "text", width: 12 },
      money("أول المدة مدين"),
      money("أول المدة دائن"),
      money("حركة مدين"),
      money("حركة دائن"),
      money("آخر المدة مدين"),
      money("آخر المدة دائن"),
    ],
    rows: [...lines, { style: "total", cells: ["", "الإجمالي", "", ...sums] }],
  };
}

export function vatSummarySpec(a: VatSummary, from: string, to: string): ReportSpec {
  return {
    title: "ملخص ضريبة القيمة المضافة",
    subtitle: periodText(from, to),
    columns: [ITEM, AMOUNT],
    rows: [
      line("ضريبة المبيعات", a.sales_vat),
      line("(\u2212) ضريبة مرتجعات المبيعات", a.sales_returns_vat),
      sub("صافي ضريبة المخرجات", a.output),
      line("ضريبة المشتريات", a.purchases_vat),
      line("(\u2212) ضريبة مرتجعات المشتريات", a.purchase_returns_vat),
      sub("صافي ضريبة المدخلات", a.input),
      total(a.net >= 0 ? "المستحق للمصلحة" : "رصيد لصالح الشركة", Math.abs(a.net)),
    ],
  };
}

// The kind's name and number, and the memo unless it already names them.
export function statementText(kind: string, number: number, memo: string): string {
  const name = Object.hasOwn(DOC_KIND_NAMES, kind) ? DOC_KIND_NAMES[kind] : kind;
  const text = `${name} ${number}`;
  return memo !== "" && !memo.includes(`رقم ${number}`) ? `${text} — ${memo}` : text;
}

// The rows of an account ledger or a party statement.
export function statementSpec(a: LedgerStatement, title: string, subtitle: string): ReportSpec {
  let debit = 0;
  let credit = 0;
  const lines: Row[] = a.rows.map((r) => {
    debit += r.debit;
    credit += r.credit;
    return { style: "line", cells: [r.date, statementText(r.kind, r.number, r.memo), r.debit, r.credit, r.balance], docId: r.doc_id };
  });
  return {
    title,
    subtitle,
    columns: [
      { title: "التاريخ", kind: "date" },
      { title: "البيان", kind: "text", width: 28 },
      { title: "مدين", kind: "money" },
      { title: "دائن", kind: "money" },
      { title: "الرصيد", kind: "money" },
    ],
    rows: [
      { style: "head", cells: [null, "رصيد أول المدة", null, null, a.opening] },
      ...lines,
      { style: "total", cells: [null, "الإجمالي ورصيد آخر المدة", debit, credit, a.closing] },
    ],
  };
}

export function stockSpec(rows: StockRow[], reorderOnly: boolean, from: string, to: string): ReportSpec {
  const kept = rows.filter((r) =>
    reorderOnly ? r.needs_reorder : r.opening_qty !== 0 || r.in_qty !== 0 || r.out_qty !== 0 || r.closing_qty !== 0,
  );
  const values = [0, 0, 0, 0];
  const lines: Row[] = kept.map((r) => {
    [r.opening_value, r.in_value, r.out_value, r.closing_value].forEach((v, i) => (values[i] += v));
    return {
      style: "line",
      cells: [
        r.code,
        r.needs_reorder ? `${r.name}  ⚠` : r.name,
        r.unit,
        r.opening_qty,
        r.in_qty,
        r.out_qty,
        r.closing_qty,
        r.reorder_milli,
        r.opening_value,
        r.in_value,
        r.out_value,
        r.closing_value,
      ],
    };
  });
  const qty = (title: string): Column => ({ title, kind: "qty" });
  const money = (title: string): Column => ({ title, kind: "money" });
  return {
    title: reorderOnly ? "أصناف وصلت لحد الطلب" : "حركة المخزون",
    subtitle: periodText(from, to),
    columns: [
      { title: "الكود", kind: "text", width: 10 },
      { title: "الصنف", kind: "text" },
      { title: "الوحدة", kind: "text", width: 8 },
      qty("أول المدة"),
      qty("وارد"),
      qty("منصرف"),
      qty("آخر المدة"),
      qty("حد الطلب"),
      money("قيمة أول المدة"),
      money("قيمة الوارد"),
      money("تكلفة المنصرف"),
      money("قيمة آخر المدة"),
    ],
    rows: [...lines, { style: "total", cells: ["", "الإجمالي", "", null, null, null, null, null, ...values] }],
  };
}

export function cashFlowSpec(a: CashFlow): ReportSpec {
  const lines = (xs: { label: string; amount: number }[]) => xs.map((x) => line(x.label, x.amount));
  return {
    title: "قائمة التدفقات النقدية (الطريقة غير المباشرة)",
    subtitle: `من ${showDate(a.from)} إلى ${showDate(a.to)}`,
    columns: STATEMENT_COLUMNS,
    rows: [
      head("أولًا: التدفقات النقدية من الأنشطة التشغيلية"),
      line("صافي ربح (خسارة) الفترة", a.net_profit),
      ...lines(a.adjustments),
      ...lines(a.working_capital),
      sub("صافي التدفق النقدي من الأنشطة التشغيلية", a.operating),
      head("ثانيًا: التدفقات النقدية من الأنشطة الاستثمارية"),
      ...lines(a.investing_lines),
      sub("صافي التدفق النقدي من الأنشطة الاستثمارية", a.investing),
      head("ثالثًا: التدفقات النقدية من الأنشطة التمويلية"),
      ...lines(a.financing_lines),
      sub("صافي التدفق النقدي من الأنشطة التمويلية", a.financing),
      total("صافي التغير في النقدية وما في حكمها", a.net_change),
      line("النقدية وما في حكمها أول الفترة", a.cash_start),
      total("النقدية وما في حكمها آخر الفترة", a.cash_end),
    ],
  };
}

// A column that is zero in every row is left out, on screen and in the export.
export function equitySpec(a: EquityChanges): ReportSpec {
  const shown = a.columns.map((_, i) => i).filter((i) => a.rows.some((r) => (r.values[i] ?? 0) !== 0));
  const last = a.rows.length - 1;
  return {
    title: "قائمة التغير في حقوق الملكية",
    subtitle: `من ${showDate(a.from)} إلى ${showDate(a.to)}`,
    columns: [
      { title: "البند", kind: "text", width: 30 },
      ...shown.map((i): Column => ({ title: a.columns[i], kind: "money" })),
      { title: "الإجمالي", kind: "money" },
    ],
    rows: a.rows.map((r, ri) => ({
      style: ri === 0 || ri === last ? "total" : "line",
      cells: [r.label, ...shown.map((i) => r.values[i] ?? 0), r.values[a.columns.length] ?? 0],
    })),
  };
}

export function notesSpec(a: FinNotes): ReportSpec {
  return {
    title: "الإيضاحات المتممة للقوائم المالية",
    subtitle: `في ${showDate(a.as_of)}`,
    columns: STATEMENT_COLUMNS,
    rows: [
      head("أولًا: السياسات المحاسبية"),
      ...a.policies.map((p) => line(`• ${p}`, null)),
      head("ثانيًا: إيضاحات البنود"),
      ...a.notes.flatMap((n) => [head(n.title), ...n.lines.map((l) => line(l.label, l.amount)), sub(n.total_label, n.total)]),
    ],
  };
}

const MONTHLY_FIELDS = [
  "sales",
  "cost_of_sales",
  "gross_profit",
  "expenses",
  "other_revenue",
  "net_profit",
  "purchases",
  "collections",
  "payments",
] as const;

export function monthlySpec(rows: MonthlyRow[], year: number): ReportSpec {
  const sums = MONTHLY_FIELDS.map(() => 0);
  const lines: Row[] = rows.map((r) => {
    const cells = MONTHLY_FIELDS.map((f, i) => {
      sums[i] += r[f];
      return r[f];
    });
    return { style: "line", cells: [monthName(r.month), ...cells] };
  });
  const titles = ["صافي المبيعات", "التكلفة", "مجمل الربح", "المصروفات", "إيرادات أخرى", "صافي الربح", "المشتريات", "المقبوضات", "المدفوعات"];
  return {
    title: `الملخص الشهري ${year}`,
    subtitle: "المبالغ قبل الضريبة. المقبوضات والمدفوعات شاملة البيع والشراء النقدي",
    columns: [{ title: "الشهر", kind: "text", width: 10 }, ...titles.map((title): Column => ({ title, kind: "money" }))],
    rows: [...lines, { style: "total", cells: ["الإجمالي", ...sums] }],
  };
}

export function vatPosition(balance: number): string {
  if (balance > 0) return "مستحق";
  if (balance < 0) return "رصيد دائن";
  return "—";
}

export function vatReturnSpec(a: VatReturn): ReportSpec {
  const fields = ["sales", "output", "purchases", "input", "net", "paid"] as const;
  const sums = fields.map(() => 0);
  const first = a.months[0];
  const lastMonth = a.months[a.months.length - 1];
  const lines: Row[] = a.months.map((m) => {
    fields.forEach((f, i) => (sums[i] += m[f]));
    return { style: "line", cells: [monthName(m.month), m.sales, m.output, m.purchases, m.input, m.net, m.paid, m.end, vatPosition(m.end)] };
  });
  const money = (title: string): Column => ({ title, kind: "money" });
  return {
    title: `إقرار ضريبة القيمة المضافة ${a.year}`,
    subtitle: "المبيعات والمشتريات بعد المردودات وقبل الضريبة. الرصيد الموجب مستحق للمصلحة",
    columns: [
      { title: "الشهر", kind: "text", width: 10 },
      money("المبيعات"),
      money("ضريبة المخرجات"),
      money("المشتريات"),
      money("ضريبة المدخلات"),
      money("صافي الشهر"),
      money("المسدد / تسويات"),
      money("الرصيد آخر الشهر"),
      { title: "الموقف", kind: "text", width: 10 },
    ],
    rows: [
      {
        style: "head",
        cells: ["رصيد أول السنة", null, null, null, null, null, null, first ? first.start : null, first ? vatPosition(first.start) : null],
      },
      ...lines,
      {
        style: "total",
        cells: ["الإجمالي", ...sums, lastMonth ? lastMonth.end : null, lastMonth ? vatPosition(lastMonth.end) : null],
      },
    ],
  };
}

// The latest month before the current one that still owes VAT.
export function dueMonth(months: VatMonth[], currentMonth: string): VatMonth | null {
  for (let i = months.length - 1; i >= 0; i--) {
    const m = months[i];
    if (m.month < currentMonth && m.end > 0) return m;
  }
  return null;
}
