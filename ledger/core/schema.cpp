#include "ledger/core/schema.h"

#include "ledger/core/read_aids.h"
#include "ledger/core/try.h"

namespace {

// Dates are compared as text, so the lock triggers need year-month-day order. The lock day itself
// is closed: with lock_date 2024-12-31, a document of that day aborts and one of 2025-01-01
// passes. Without a lock_date row the comparison falls back to empty text, which lets dated rows
// through but still refuses an empty date. An update is checked on both the old and the new date,
// so a document can't be moved into or out of a closed period. A journal line needs exactly one
// non-zero side: 100/0 passes, 0/0 and 5/5 fail. Posted entries, lines and stock moves can only be
// added.
const char* kStep1 = R"SQL(
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE accounts (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL UNIQUE,
  type TEXT NOT NULL CHECK (type IN ('asset','liability','equity','revenue','expense')),
  category TEXT NOT NULL,
  is_cash INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE parties (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('customer','supplier')),
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  phone TEXT,
  address TEXT,
  credit_limit INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1,
  UNIQUE (kind, name)
);
CREATE TABLE items (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL UNIQUE,
  unit TEXT NOT NULL,
  sale_price INTEGER NOT NULL DEFAULT 0 CHECK (sale_price >= 0),
  reorder_milli INTEGER NOT NULL DEFAULT 0,
  on_hand_milli INTEGER NOT NULL DEFAULT 0,
  stock_value INTEGER NOT NULL DEFAULT 0,
  active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE docs (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL CHECK (kind IN ('opening','sale','sale_return','purchase','purchase_return','receipt','payment','adjustment','journal')),
  number INTEGER NOT NULL,
  date TEXT NOT NULL,
  party_id INTEGER REFERENCES parties(id),
  payment TEXT CHECK (payment IN ('cash','credit')),
  cash_account_id INTEGER REFERENCES accounts(id),
  voucher_type TEXT,
  ref_doc_id INTEGER REFERENCES docs(id),
  note TEXT NOT NULL DEFAULT '',
  subtotal INTEGER NOT NULL DEFAULT 0,
  vat INTEGER NOT NULL DEFAULT 0,
  total INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT (datetime('now')),
  UNIQUE (kind, number)
);
CREATE INDEX docs_party ON docs(party_id, date);
CREATE INDEX docs_kind_date ON docs(kind, date);
CREATE INDEX docs_ref ON docs(ref_doc_id);
CREATE TABLE doc_lines (
  id INTEGER PRIMARY KEY,
  doc_id INTEGER NOT NULL REFERENCES docs(id),
  item_id INTEGER REFERENCES items(id),
  account_id INTEGER REFERENCES accounts(id),
  description TEXT NOT NULL,
  qty_milli INTEGER NOT NULL,
  price INTEGER NOT NULL CHECK (price >= 0),
  discount_bp INTEGER NOT NULL DEFAULT 0 CHECK (discount_bp BETWEEN 0 AND 10000),
  amount INTEGER NOT NULL,
  vat INTEGER NOT NULL DEFAULT 0,
  cost INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX doc_lines_doc ON doc_lines(doc_id);
CREATE INDEX doc_lines_item ON doc_lines(item_id);
CREATE TABLE stock_moves (
  id INTEGER PRIMARY KEY,
  doc_id INTEGER NOT NULL REFERENCES docs(id),
  item_id INTEGER NOT NULL REFERENCES items(id),
  date TEXT NOT NULL,
  qty_milli INTEGER NOT NULL,
  value INTEGER NOT NULL
);
CREATE INDEX stock_moves_item ON stock_moves(item_id, id);
CREATE TABLE journal_entries (
  id INTEGER PRIMARY KEY,
  doc_id INTEGER NOT NULL UNIQUE REFERENCES docs(id),
  date TEXT NOT NULL,
  memo TEXT NOT NULL DEFAULT ''
);
CREATE INDEX journal_entries_date ON journal_entries(date);
CREATE TABLE journal_lines (
  id INTEGER PRIMARY KEY,
  entry_id INTEGER NOT NULL REFERENCES journal_entries(id),
  account_id INTEGER NOT NULL REFERENCES accounts(id),
  party_id INTEGER REFERENCES parties(id),
  debit INTEGER NOT NULL DEFAULT 0 CHECK (debit >= 0),
  credit INTEGER NOT NULL DEFAULT 0 CHECK (credit >= 0),
  memo TEXT NOT NULL DEFAULT '',
  CHECK ((debit = 0) <> (credit = 0))
);
CREATE INDEX journal_lines_entry ON journal_lines(entry_id);
CREATE INDEX journal_lines_account ON journal_lines(account_id);
CREATE INDEX journal_lines_party ON journal_lines(party_id);
CREATE TABLE allocations (
  id INTEGER PRIMARY KEY,
  payment_id INTEGER NOT NULL REFERENCES docs(id),
  invoice_id INTEGER NOT NULL REFERENCES docs(id),
  amount INTEGER NOT NULL CHECK (amount > 0),
  UNIQUE (payment_id, invoice_id)
);
CREATE INDEX allocations_invoice ON allocations(invoice_id);
CREATE TABLE audit_log (
  id INTEGER PRIMARY KEY,
  at TEXT NOT NULL DEFAULT (datetime('now')),
  action TEXT NOT NULL,
  doc_id INTEGER,
  detail TEXT NOT NULL DEFAULT ''
);
CREATE TRIGGER lock_docs_insert BEFORE INSERT ON docs
  WHEN NEW.date <= coalesce((SELECT value FROM settings WHERE key = 'lock_date'), '')
  BEGIN SELECT RAISE(ABORT, 'PERIOD_LOCKED'); END;
CREATE TRIGGER lock_docs_update BEFORE UPDATE ON docs
  WHEN OLD.date <= coalesce((SELECT value FROM settings WHERE key = 'lock_date'), '')
    OR NEW.date <= coalesce((SELECT value FROM settings WHERE key = 'lock_date'), '')
  BEGIN SELECT RAISE(ABORT, 'PERIOD_LOCKED'); END;
CREATE TRIGGER lock_docs_delete BEFORE DELETE ON docs
  WHEN OLD.date <= coalesce((SELECT value FROM settings WHERE key = 'lock_date'), '')
  BEGIN SELECT RAISE(ABORT, 'PERIOD_LOCKED'); END;
CREATE TRIGGER lock_entries_insert BEFORE INSERT ON journal_entries
  WHEN NEW.date <= coalesce((SELECT value FROM settings WHERE key = 'lock_date'), '')
  BEGIN SELECT RAISE(ABORT, 'PERIOD_LOCKED'); END;
CREATE TRIGGER journal_lines_no_update BEFORE UPDATE ON journal_lines
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER journal_lines_no_delete BEFORE DELETE ON journal_lines
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER journal_entries_no_update BEFORE UPDATE ON journal_entries
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER journal_entries_no_delete BEFORE DELETE ON journal_entries
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER stock_moves_no_update BEFORE UPDATE ON stock_moves
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER stock_moves_no_delete BEFORE DELETE ON stock_moves
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
)SQL";

// One row of the starting chart; step1 binds the fields in this order.
struct SeedAccount {
  const char* code;
  const char* name;
  const char* type;
  const char* category;
  int is_cash;
};

// Codes and names must both stay unique, or step1 fails on the table's UNIQUE constraints and a
// new file can't be created. The type must be one of the five that the accounts CHECK lists.
const SeedAccount kSeedAccounts[] = {
    {"1101", "الخزينة", "asset", "نقدية وبنوك", 1},
    {"1102", "البنك", "asset", "نقدية وبنوك", 1},
    {"1201", "العملاء", "asset", "عملاء", 0},
    {"1202", "سلف الموظفين", "asset", "أصول متداولة أخرى", 0},
    {"1301", "المخزون", "asset", "مخزون", 0},
    {"1401", "ضريبة القيمة المضافة - مدخلات", "asset", "أصول متداولة أخرى", 0},
    {"1501", "الأصول الثابتة (أثاث ومعدات)", "asset", "أصول ثابتة", 0},
    {"1502", "مجمع الإهلاك", "asset", "أصول ثابتة", 0},
    {"2101", "الموردين", "liability", "موردون", 0},
    {"2102", "ضريبة القيمة المضافة - مخرجات", "liability", "التزامات أخرى", 0},
    {"2103", "مصروفات مستحقة", "liability", "التزامات أخرى", 0},
    {"2104", "رواتب مستحقة", "liability", "التزامات أخرى", 0},
    {"2105", "تأمينات وضرائب مستحقة (استقطاعات)", "liability", "التزامات أخرى", 0},
    {"2201", "قروض", "liability", "قروض", 0},
    {"3101", "رأس المال", "equity", "حقوق ملكية", 0},
    {"3201", "أرباح محتجزة", "equity", "حقوق ملكية", 0},
    {"3301", "جاري الشركاء", "equity", "حقوق ملكية", 0},
    {"4101", "إيرادات المبيعات", "revenue", "إيرادات المبيعات", 0},
    {"4102", "مردودات ومسموحات المبيعات", "revenue", "إيرادات المبيعات", 0},
    {"4201", "إيرادات أخرى", "revenue", "إيرادات أخرى", 0},
    {"4202", "خصم مكتسب", "revenue", "إيرادات أخرى", 0},
    {"4203", "زيادة مخزون (جرد)", "revenue", "إيرادات أخرى", 0},
    {"5101", "تكلفة البضاعة المباعة", "expense", "تكلفة المبيعات", 0},
    {"5102", "عجز وتلف المخزون", "expense", "تكلفة المبيعات", 0},
    {"5201", "رواتب وأجور", "expense", "مصروفات تشغيلية", 0},
    {"5202", "إيجارات", "expense", "مصروفات تشغيلية", 0},
    {"5203", "كهرباء ومياه وغاز", "expense", "مصروفات تشغيلية", 0},
    {"5204", "اتصالات وإنترنت", "expense", "مصروفات تشغيلية", 0},
    {"5205", "دعاية وإعلان", "expense", "مصروفات تشغيلية", 0},
    {"5206", "نقل وشحن", "expense", "مصروفات تشغيلية", 0},
    {"5207", "حصة صاحب العمل في التأمينات", "expense", "مصروفات تشغيلية", 0},
    {"5301", "مصروفات إدارية وعمومية", "expense", "مصروفات إدارية", 0},
    {"5302", "مصروفات بنكية", "expense", "مصروفات إدارية", 0},
    {"5303", "إهلاك الأصول الثابتة", "expense", "مصروفات إدارية", 0},
    {"5304", "مصروفات متنوعة", "expense", "مصروفات إدارية", 0},
    {"5305", "خصم مسموح به", "expense", "مصروفات إدارية", 0},
    {"5306", "ديون معدومة", "expense", "مصروفات إدارية", 0},
};

// Maps a settings key to an account code. The settings table has no foreign key to accounts, so a
// code missing from kSeedAccounts would be stored without complaint and only fail later, when
// account_by_key looks it up.
const char* kSeedAccountKeys[][2] = {
    {"acc.cash", "1101"},          {"acc.customers", "1201"},      {"acc.inventory", "1301"},
    {"acc.vat_in", "1401"},        {"acc.suppliers", "2101"},      {"acc.vat_out", "2102"},
    {"acc.sales", "4101"},         {"acc.sales_returns", "4102"},  {"acc.cogs", "5101"},
    {"acc.stock_shortage", "5102"}, {"acc.stock_surplus", "4203"}, {"acc.other_revenue", "4201"},
    {"acc.discount_allowed", "5305"}, {"acc.discount_earned", "4202"}, {"acc.bad_debts", "5306"},
    {"acc.capital", "3101"},       {"acc.partners", "3301"},       {"acc.loans", "2201"},
    {"acc.fixed_assets", "1501"},
};

// Creates the base tables first, since the inserts need them, then fills the chart and the
// settings. It uses plain INSERT, as the tables were created a moment before and hold no rows that
// could clash.
Status step1(Conn& c) {
  TRYV(c.exec(kStep1));
  for (const auto& a : kSeedAccounts)
    TRYV(sql_run(c, "INSERT INTO accounts (code, name, type, category, is_cash) VALUES (?1, ?2, ?3, ?4, ?5)", a.code,
                 a.name, a.type, a.category, a.is_cash));
  for (const auto& kv : kSeedAccountKeys)
    TRYV(sql_run(c, "INSERT INTO settings (key, value) VALUES (?1, ?2)", kv[0], kv[1]));
  TRYV(c.exec("INSERT INTO settings (key, value) VALUES ('vat_bp', '1400')"));
  TRYV(c.exec("INSERT INTO settings (key, value) VALUES ('company_name', '')"));
  return {};
}

// The partial unique index covers reversal rows only, so a document can be reversed once while
// other rows may share a ref_doc_id. The view derives the voided state from those rows, so no
// separate flag has to be kept in step: a reversal with id 2 and ref_doc_id 1 shows up as doc_id
// 1, reversal_id 2.
Status step2(Conn& c) {
  return c.exec(R"SQL(
CREATE UNIQUE INDEX docs_one_reversal ON docs(ref_doc_id) WHERE voucher_type = 'reversal';
CREATE VIEW voided AS
  SELECT ref_doc_id AS doc_id, id AS reversal_id, date AS reversal_date
  FROM docs WHERE voucher_type = 'reversal';
)SQL");
}

// Both added columns allow NULL, because rows written before this step have no user to name.
// NOCASE makes user names unique without regard to ASCII case, so 'Ali' and 'aLI' clash.
Status step3(Conn& c) {
  return c.exec(R"SQL(
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  pass_hash TEXT NOT NULL,
  role TEXT NOT NULL CHECK (role IN ('admin','accountant','cashier','viewer')),
  active INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL DEFAULT (datetime('now'))
);
ALTER TABLE audit_log ADD COLUMN user_id INTEGER REFERENCES users(id);
ALTER TABLE docs ADD COLUMN created_by INTEGER REFERENCES users(id);
)SQL");
}

// SQLite accepts a new NOT NULL column only with a non-NULL default; the 0 is also what the rows
// already in the file will read.
Status step4(Conn& c) {
  return c.exec(R"SQL(
ALTER TABLE docs ADD COLUMN discount INTEGER NOT NULL DEFAULT 0 CHECK (discount >= 0);
ALTER TABLE doc_lines ADD COLUMN doc_discount INTEGER NOT NULL DEFAULT 0 CHECK (doc_discount >= 0);
ALTER TABLE items ADD COLUMN is_service INTEGER NOT NULL DEFAULT 0;
)SQL");
}

// Adds the fixed asset tables, then the settings and accounts they need. Salvage must stay below
// cost: for a cost of 100, 99 is accepted and 100 refused. Depreciation and disposal rows can't be
// changed or deleted once inserted. OR IGNORE keeps a value the file already has under the same
// key.
Status step5(Conn& c) {
  TRYV(c.exec(R"SQL(
CREATE TABLE fixed_assets (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  category TEXT NOT NULL DEFAULT '',
  acquired TEXT NOT NULL,
  cost INTEGER NOT NULL CHECK (cost > 0),
  salvage INTEGER NOT NULL DEFAULT 0 CHECK (salvage >= 0 AND salvage < cost),
  life_months INTEGER NOT NULL CHECK (life_months > 0),
  start_month TEXT NOT NULL,
  same_month INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE asset_depreciation (
  id INTEGER PRIMARY KEY,
  doc_id INTEGER NOT NULL REFERENCES docs(id),
  asset_id INTEGER NOT NULL REFERENCES fixed_assets(id),
  month TEXT NOT NULL,
  amount INTEGER NOT NULL CHECK (amount >= 0)
);
CREATE INDEX asset_dep_asset ON asset_depreciation(asset_id, month);
CREATE INDEX asset_dep_doc ON asset_depreciation(doc_id);
CREATE TABLE asset_disposals (
  doc_id INTEGER PRIMARY KEY REFERENCES docs(id),
  asset_id INTEGER NOT NULL REFERENCES fixed_assets(id),
  date TEXT NOT NULL,
  proceeds INTEGER NOT NULL DEFAULT 0 CHECK (proceeds >= 0)
);
CREATE INDEX asset_disposals_asset ON asset_disposals(asset_id);
CREATE TRIGGER asset_dep_no_update BEFORE UPDATE ON asset_depreciation
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER asset_dep_no_delete BEFORE DELETE ON asset_depreciation
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER asset_disposals_no_update BEFORE UPDATE ON asset_disposals
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER asset_disposals_no_delete BEFORE DELETE ON asset_disposals
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
INSERT OR IGNORE INTO settings (key, value) VALUES ('dep_same_month', '1');
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.accum_dep', '1502');
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.dep_expense', '5303');
)SQL"));
  // An account to add together with the settings key that will point at it.
  struct Extra {
    const char *code, *name, *type, *category, *key;
  };
  const Extra extras[] = {
      {"4204", "أرباح بيع أصول ثابتة", "revenue", "إيرادات أخرى", "acc.asset_gain"},
      {"5307", "خسائر بيع واستبعاد أصول ثابتة", "expense", "مصروفات إدارية", "acc.asset_loss"},
  };
  for (const auto& e : extras) {
    // Both code and name are UNIQUE, so the insert is skipped when either is taken; otherwise the
    // clash would fail the step and block the upgrade.
    TRYV(sql_run(c,
                 "INSERT INTO accounts (code, name, type, category) SELECT ?1, ?2, ?3, ?4 "
                 "WHERE NOT EXISTS (SELECT 1 FROM accounts WHERE code = ?1 OR name = ?2)",
                 e.code, e.name, e.type, e.category));
    // This runs after the insert, so the name lookup also finds an account that was just added. If
    // the name already existed under code 4999, the key gets 4999; if only the code was taken by
    // another name, the lookup gives NULL and the key falls back to the listed code. The SQL uses
    // ?3 before ?2, while the arguments are bound by number: key, code, name.
    TRYV(sql_run(c,
                 "INSERT OR IGNORE INTO settings (key, value) "
                 "VALUES (?1, coalesce((SELECT code FROM accounts WHERE name = ?3), ?2))",
                 e.key, e.code, e.name));
  }
  return {};
}

// Adds employees and payslips and links journal lines and documents to an employee. Adding a
// column doesn't fire the update trigger on journal_lines, so lines already posted simply read
// NULL there, and the partial index leaves such lines out. The CHECK on net refuses a payslip
// whose net is below zero. The five keys point at codes seeded in step 1.
Status step6(Conn& c) {
  return c.exec(R"SQL(
CREATE TABLE employees (
  id INTEGER PRIMARY KEY,
  code TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL UNIQUE,
  job TEXT NOT NULL DEFAULT '',
  hired TEXT NOT NULL DEFAULT '',
  national_id TEXT NOT NULL DEFAULT '',
  basic INTEGER NOT NULL DEFAULT 0 CHECK (basic >= 0),
  allowances INTEGER NOT NULL DEFAULT 0 CHECK (allowances >= 0),
  insured_wage INTEGER NOT NULL DEFAULT 0 CHECK (insured_wage >= 0),
  active INTEGER NOT NULL DEFAULT 1
);
ALTER TABLE journal_lines ADD COLUMN employee_id INTEGER REFERENCES employees(id);
CREATE INDEX journal_lines_employee ON journal_lines(employee_id) WHERE employee_id IS NOT NULL;
ALTER TABLE docs ADD COLUMN employee_id INTEGER REFERENCES employees(id);
CREATE TABLE payslips (
  id INTEGER PRIMARY KEY,
  doc_id INTEGER NOT NULL REFERENCES docs(id),
  employee_id INTEGER NOT NULL REFERENCES employees(id),
  month TEXT NOT NULL,
  basic INTEGER NOT NULL,
  allowances INTEGER NOT NULL,
  extra INTEGER NOT NULL,
  gross INTEGER NOT NULL,
  insured_wage INTEGER NOT NULL,
  emp_ins INTEGER NOT NULL,
  martyrs INTEGER NOT NULL,
  tax INTEGER NOT NULL,
  advance INTEGER NOT NULL,
  other INTEGER NOT NULL,
  net INTEGER NOT NULL CHECK (net >= 0),
  employer_ins INTEGER NOT NULL
);
CREATE INDEX payslips_employee ON payslips(employee_id, month);
CREATE INDEX payslips_doc ON payslips(doc_id);
CREATE TRIGGER payslips_no_update BEFORE UPDATE ON payslips
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
CREATE TRIGGER payslips_no_delete BEFORE DELETE ON payslips
  BEGIN SELECT RAISE(ABORT, 'POSTED_IMMUTABLE'); END;
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.salaries', '5201');
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.employer_ins', '5207');
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.salaries_payable', '2104');
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.payroll_deductions', '2105');
INSERT OR IGNORE INTO settings (key, value) VALUES ('acc.advances', '1202');
)SQL");
}

// The key is added only if account 3201 exists and is still of type equity. If not, the SELECT
// yields no row, the step still succeeds, and account_by_key later reports the key as not found.
Status step7(Conn& c) {
  return c.exec(
      "INSERT OR IGNORE INTO settings (key, value) "
      "SELECT 'acc.retained', code FROM accounts WHERE code = '3201' AND type = 'equity'");
}

using Step = Status (*)(Conn&);
// Step n sits at index n - 1. Files in use store the number of their last step, so new steps go at
// the end, kSchemaVersion rises with them, and existing entries keep their places.
const Step kSteps[] = {step1, step2, step3, step4, step5, step6, step7};

// Runs one step, numbered from 1, so 5 calls kSteps[4]. A failure returns before the commit, which
// leaves both the schema and the version as they were.
Status run_step(Conn& c, int number) {
  auto tx = TRY(Tx::begin(c));
  TRYV(kSteps[number - 1](c));
  // The version is written inside the step's own transaction.
  std::string pragma = "PRAGMA user_version = " + std::to_string(number);
  TRYV(c.exec(pragma.c_str()));
  return tx.commit();
}

}  // namespace

// SQLite reports 0 for a file whose version was never set, so a new file starts at step 1.
Result<std::int64_t> schema_version(Conn& c) { return sql_i64(c, "PRAGMA user_version"); }

// A file at version 4 with target 7 runs steps 5, 6 and 7. If 6 fails, 5 stays committed and the
// next call starts again at 6. A target at or below the file's version does nothing and succeeds.
Status schema_migrate_to(Conn& c, int target) {
  std::int64_t v = TRY(schema_version(c));
  // user_version is a signed number; without this a negative one would lead run_step to an index
  // before the array.
  if (v < 0) v = 0;
  for (int step = static_cast<int>(v) + 1; step <= target && step <= kSchemaVersion; ++step) TRYV(run_step(c, step));
  return {};
}

Status schema_migrate(Conn& c) { return schema_migrate_to(c, kSchemaVersion); }

// A failure at any point returns the error, and the caller gets no half-prepared connection.
Result<Conn> db_init(const std::string& path, Links links) {
  Conn c = TRY(Conn::open(path, /*create=*/true, /*read_only=*/false, links));
  // These must run before the migration, because SQLite ignores a change of foreign_keys inside a
  // transaction. WAL mode is stored in the file, while the other three hold for this connection
  // only and are set again at every open. The negative cache size is in KiB, about 4 MB.
  TRYV(c.exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON; "
              "PRAGMA cache_size = -4000;"));
  // schema_migrate would find nothing to do for a version above 7 and report success, so the
  // refusal has to come from here.
  std::int64_t v = TRY(schema_version(c));
  // A file from a later program would be written with older rules.
  if (v > kSchemaVersion) return invalid("النسخة دي من إصدار أحدث من البرنامج. حدّث البرنامج الأول.");
  // The read aids come last because they build on the migrated tables. They run at every open and
  // don't touch the version number.
  TRYV(schema_migrate(c));
  TRYV(read_aids_make(c));
  return c;
}
