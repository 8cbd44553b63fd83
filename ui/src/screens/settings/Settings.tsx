// The company-wide settings in one column of cards: the company's data, the
// period lock, the first month of depreciation, the payroll parameters, the
// users, and the backups.
import { useState } from "react";
import { api } from "../../client/commands";
import { errorText } from "../../client/invoke";
import type { Company } from "../../company";
import { showDate, today } from "../../format/dates";
import type { ScreenProps } from "../../shell/screens";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { Ltr } from "../../widgets/Mixed";
import { useSaveAction } from "../../widgets/saveAction";
import { BackupsCard } from "./BackupsCard";
import { PayrollSettingsCard } from "./PayrollSettingsCard";
import { percentText } from "./payrollSettings";
import { UsersCard } from "./UsersCard";

const ISO_DATE = /^[0-9]{4}-[0-9]{2}-[0-9]{2}$/;

// The refusal a lock date after today gets: a lock never moves back, so a
// period not over yet would stay closed to every posting for good.
export const FUTURE_LOCK = "مينفعش تقفل فترة لسه ماخلصتش";

export function SettingsScreen({ info, session, reload }: ScreenProps) {
  // One message at a time, beside the button or select that caused it.
  const [message, setMessage] = useState<{ card: "company" | "lock" | "dep"; text: string } | null>(null);
  const said = (card: "company" | "lock" | "dep") => (message?.card === card ? message.text : "");
  return (
    <div className="screen settings">
      <CompanyCard
        company={info.company}
        vatBp={info.vat_bp}
        message={said("company")}
        onSaved={() => setMessage({ card: "company", text: "اتحفظت بيانات الشركة" })}
        reload={reload}
      />
      <LockCard lockDate={info.lock_date} message={said("lock")} onLocked={(d) => setMessage({ card: "lock", text: `اتقفلت الفترة لحد ${d}` })} reload={reload} />
      <DepreciationCard
        same={info.dep_same_month}
        message={said("dep")}
        onSaved={() => setMessage({ card: "dep", text: "اتحفظت قاعدة بداية الإهلاك" })}
        reload={reload}
      />
      <PayrollSettingsCard />
      <UsersCard session={session} reload={reload} />
      <BackupsCard reload={reload} />
    </div>
  );
}

interface CompanyProps {
  company: Company;
  vatBp: number;
  message: string;
  onSaved: () => void;
  reload: () => Promise<void>;
}

function CompanyCard({ company, vatBp, message, onSaved, reload }: CompanyProps) {
  // Taken once when the screen opens; saving sends what the form holds.
  const [form, setForm] = useState<Company>(() => ({ ...company }));
  const save = useSaveAction();
  const set = (key: keyof Company) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));

  const doSave = () =>
    save.run(async () => {
      await api.setCompany(form);
      onSaved();
      await reload();
    });

  return (
    <div className="card form-grid company-card">
      <h2 className="card-title">بيانات الشركة</h2>
      <div className="muted">بتظهر في البرنامج وفوق كل فاتورة وتقرير بيتطبع.</div>
      <div className="form-cols">
        <Field label="اسم الشركة *">
          <input name="company_name" value={form.name} onChange={set("name")} />
        </Field>
        <Field label="النشاط">
          <input name="activity" placeholder="مثلًا: تجارة أجهزة كمبيوتر" value={form.activity} onChange={set("activity")} />
        </Field>
        <Field label="التليفون">
          <input name="phone" dir="ltr" value={form.phone} onChange={set("phone")} />
        </Field>
        <Field label="العنوان">
          <input name="address" value={form.address} onChange={set("address")} />
        </Field>
        <Field label="رقم التسجيل الضريبي">
          <input name="tax_id" dir="ltr" value={form.tax_id} onChange={set("tax_id")} />
        </Field>
        <Field label="السجل التجاري">
          <input name="commercial_reg" dir="ltr" value={form.commercial_reg} onChange={set("commercial_reg")} />
        </Field>
      </div>
      <Field label="جملة تحت الورقة المطبوعة">
        <input name="footer" placeholder="مثلًا: البضاعة المباعة لا ترد بعد 14 يوم — شكرًا لتعاملكم" value={form.footer} onChange={set("footer")} />
      </Field>
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void doSave()}>
          حفظ
        </button>
        <Message tone="ok" className="settings-message" text={message} />
        <Message tone="error" text={save.error} />
      </div>
      <div className="muted">نسبة الضريبة: {percentText(vatBp)}%</div>
    </div>
  );
}

interface LockProps {
  lockDate: string | null;
  message: string;
  onLocked: (date: string) => void;
  reload: () => Promise<void>;
}

function LockCard({ lockDate, message, onLocked, reload }: LockProps) {
  const [until, setUntil] = useState(lockDate ?? "");
  // The date the confirmation names, while it is open.
  const [confirming, setConfirming] = useState<string | null>(null);
  const [refused, setRefused] = useState("");
  const lock = useSaveAction();
  const current = lockDate ?? "";
  // Nothing can be entered on or before a lock date, ever again, so the
  // lock waits for a date that reads and for the user to confirm it in full.
  const ready = until !== "" && until !== current && ISO_DATE.test(until);

  const doLock = (date: string) =>
    lock.run(async () => {
      setConfirming(null);
      await api.lockPeriod(date);
      onLocked(date);
      await reload();
    });

  return (
    <div className="card form-grid lock-card">
      <h2 className="card-title">إقفال الفترة</h2>
      <div className="muted">
        أي مستند بتاريخ لحد يوم الإقفال مش هيتسجل ولا يتلغي. الإقفال مايرجعش لورا.
        {lockDate ? (
          <>
            {" مقفول حاليًا لحد "}
            <Ltr text={lockDate} />.
          </>
        ) : (
          " مفيش فترة مقفولة."
        )}
      </div>
      <div className="form-row">
        <Field label="إقفال لحد">
          <DateInput
            name="lock_until"
            value={until}
            onChange={(v) => {
              setUntil(v);
              setConfirming(null);
              setRefused("");
            }}
          />
        </Field>
        <button
          type="button"
          className="danger lock-btn"
          disabled={lock.busy || !ready}
          onClick={() => {
            if (until > today()) {
              setRefused(FUTURE_LOCK);
              setConfirming(null);
            } else {
              setRefused("");
              setConfirming(until);
            }
          }}
        >
          إقفال
        </button>
        <Message tone="ok" className="settings-message" text={message} />
        <Message tone="error" className="lock-error" text={refused || lock.error} />
      </div>
      {confirming !== null ? (
        <div className="warn-box lock-confirm">
          <div>هتقفل الفترة لحد {showDate(confirming)}. مش هتقدر تسجل أي حاجة في التاريخ ده أو قبله.</div>
          <div className="toolbar">
            <button type="button" className="danger" disabled={lock.busy} onClick={() => void doLock(confirming)}>
              تأكيد الإقفال
            </button>
            <button type="button" onClick={() => setConfirming(null)}>
              تراجع
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}

interface DepProps {
  same: boolean;
  message: string;
  onSaved: () => void;
  reload: () => Promise<void>;
}

function DepreciationCard({ same, message, onSaved, reload }: DepProps) {
  const [error, setError] = useState("");
  const choose = async (value: string) => {
    setError("");
    try {
      await api.setDepSameMonth(value === "same");
      onSaved();
      await reload();
    } catch (e) {
      // The select keeps showing the rule in force.
      setError(errorText(e));
    }
  };
  return (
    <div className="card form-grid dep-card">
      <h2 className="card-title">الأصول الثابتة</h2>
      <div className="form-row">
        <Field label="بداية الإهلاك">
          <select name="dep_start" value={same ? "same" : "next"} onChange={(e) => void choose(e.target.value)}>
            <option value="same">من شهر الشراء</option>
            <option value="next">من الشهر التالي للشراء</option>
          </select>
        </Field>
        <Message tone="ok" className="settings-message" text={message} />
        <Message tone="error" text={error} />
      </div>
      <div className="muted">القاعدة بتتطبق على الأصول اللي هتتسجل بعد كده. كل أصل مسجل بيفضل على القاعدة اللي اتسجل بيها.</div>
    </div>
  );
}
