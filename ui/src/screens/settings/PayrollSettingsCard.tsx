// The parameters every payroll line is computed with. Nothing is stored
// until the save succeeds; posted payslips keep their figures.
import { useEffect, useState } from "react";
import { api } from "../../client/commands";
import type { PayrollSettings } from "../../client/payroll";
import { AmountInput } from "../../widgets/AmountInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { useSaveAction } from "../../widgets/saveAction";
import { badAmount, badRate, formOf, phaseOutText, readPercent, settingsOf, withNextYear, type SettingsForm } from "./payrollSettings";

function PercentInput({ value, onChange, name }: { value: string; onChange: (t: string) => void; name?: string }) {
  const bad = !Number.isFinite(readPercent(value));
  return <input type="text" dir="ltr" inputMode="decimal" name={name} className={bad ? "num bad" : "num"} value={value} onChange={(e) => onChange(e.target.value)} />;
}

export function PayrollSettingsCard() {
  const [loaded, setLoaded] = useState<PayrollSettings | null>(null);
  const [form, setForm] = useState<SettingsForm | null>(null);
  const [saved, setSaved] = useState(false);
  const save = useSaveAction();

  useEffect(() => {
    api.payrollSettings().then(
      (s) => {
        setLoaded(s);
        setForm(formOf(s));
      },
      () => {},
    );
  }, []);

  if (!loaded || !form) return null;

  const edit = (next: SettingsForm) => {
    setForm(next);
    setSaved(false);
  };
  const setLimit = (i: number, key: "year" | "min" | "max", text: string) =>
    edit({ ...form, limits: form.limits.map((l, j) => (j === i ? { ...l, [key]: text } : l)) });
  const setBracket = (i: number, key: "upto" | "rate", text: string) =>
    edit({ ...form, brackets: form.brackets.map((b, j) => (j === i ? { ...b, [key]: text } : b)) });

  const doSave = () =>
    save.run(async () => {
      setSaved(false);
      const settings = settingsOf(form, loaded);
      if (badRate(settings)) throw new Error("فيه نسبة مكتوبة غلط");
      // A typo in an amount or a bound is refused here, not stored as 0.
      if (badAmount(settings)) throw new Error("فيه رقم مكتوب غلط");
      await api.setPayrollSettings(settings);
      setLoaded(settings);
      setSaved(true);
    });


  return (
    <div className="card form-grid payroll-settings">
      <h2 className="card-title">المرتبات</h2>
      <div className="form-row">
        <Field label="تأمينات الموظف %" width={150}>
          <PercentInput name="employee_ins" value={form.employeeIns} onChange={(t) => edit({ ...form, employeeIns: t })} />
        </Field>
        <Field label="تأمينات صاحب العمل %" width={150}>
          <PercentInput name="employer_ins" value={form.employerIns} onChange={(t) => edit({ ...form, employerIns: t })} />
        </Field>
        <Field label="صندوق الشهداء %" width={150}>
          <PercentInput name="martyrs" value={form.martyrs} onChange={(t) => edit({ ...form, martyrs: t })} />
        </Field>
        <Field label="الإعفاء الشخصي السنوي" width={170}>
          <AmountInput name="exemption" value={form.exemption} onChange={(t) => edit({ ...form, exemption: t })} />
        </Field>
      </div>

      <h3>حدود أجر الاشتراك التأميني (شهري)</h3>
      <table className="lines limits">
        <thead>
          <tr>
            <th>من سنة</th>
            <th>الحد الأدنى</th>
            <th>الحد الأقصى</th>
          </tr>
        </thead>
        <tbody>
          {form.limits.map((l, i) => (
            <tr key={i}>
              <td>
                <input type="text" dir="ltr" className="num year-in" name="year" value={l.year} onChange={(e) => setLimit(i, "year", e.target.value)} />
              </td>
              <td>
                <AmountInput name="min" value={l.min} onChange={(t) => setLimit(i, "min", t)} />
              </td>
              <td>
                <AmountInput name="max" value={l.max} onChange={(t) => setLimit(i, "max", t)} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <div>
        <button type="button" onClick={() => edit(withNextYear(form))}>
          + سنة
        </button>
      </div>

      <h3>شرائح ضريبة كسب العمل (سنوي، بعد الإعفاء)</h3>
      <table className="lines brackets">
        <thead>
          <tr>
            <th>#</th>
            <th>لحد</th>
            <th>النسبة %</th>
          </tr>
        </thead>
        <tbody>
          {form.brackets.map((b, i) => (
            <tr key={i}>
              <td>{i + 1}</td>
              <td>
                {b.upto === null ? (
                  <span className="muted">وأكتر</span>
                ) : (
                  <AmountInput name="upto" value={b.upto} onChange={(t) => setBracket(i, "upto", t)} />
                )}
              </td>
              <td>
                <PercentInput name="rate" value={b.rate} onChange={(t) => setBracket(i, "rate", t)} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>

      <div className="muted">{phaseOutText(loaded)}</div>
      <div className="muted">
        الضريبة الشهرية = ضريبة ((الإجمالي − تأمينات الموظف) × 12 − الإعفاء) ÷ 12. الأرقام دي بتتغير بالقانون، فراجعها كل سنة.
      </div>
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void doSave()}>
          حفظ إعدادات المرتبات
        </button>
        {saved ? <Message tone="ok" text="اتحفظت إعدادات المرتبات" /> : null}
        <Message tone="error" text={save.error} />
      </div>
    </div>
  );
}
