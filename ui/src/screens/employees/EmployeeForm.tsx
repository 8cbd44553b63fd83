// An employee's data. The insured wage of a new employee follows the basic
// until it is typed by hand.
import { useState } from "react";
import { api } from "../../client/commands";
import type { Employee, NewEmployee } from "../../client/payroll";
import { today } from "../../format/dates";
import { moneyInputText, readMoney } from "../../format/numbers";
import { AmountInput } from "../../widgets/AmountInput";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { saveShortcut, useSaveAction } from "../../widgets/saveAction";

const amountOrZero = (text: string) => (text.trim() === "" ? 0 : readMoney(text));

export function EmployeeForm({ employee, onSaved }: { employee: Employee | null; onSaved: (id: number) => void }) {
  const [name, setName] = useState(employee?.name ?? "");
  const [job, setJob] = useState(employee?.job ?? "");
  // A known employee keeps an unknown hiring date unknown: a date put in
  // here would leave the employee out of the payrolls of the months before.
  const [hired, setHired] = useState(employee ? employee.hired : today());
  const [nationalId, setNationalId] = useState(employee?.national_id ?? "");
  const [basic, setBasic] = useState(employee ? moneyInputText(employee.basic) : "");
  const [allowances, setAllowances] = useState(employee ? moneyInputText(employee.allowances) : "");
  const [insured, setInsured] = useState(employee ? moneyInputText(employee.insured_wage) : "");
  const [insuredByHand, setInsuredByHand] = useState(employee !== null);
  const [active, setActive] = useState(employee?.active ?? true);
  const save = useSaveAction();

  const doSave = () =>
    save.run(async () => {
      const b = amountOrZero(basic);
      const a = amountOrZero(allowances);
      const w = amountOrZero(insured);
      if (b === null || a === null || w === null) throw new Error("فيه رقم مكتوب غلط");
      const record: NewEmployee = {
        name,
        job,
        hired,
        national_id: nationalId,
        basic: b,
        allowances: a,
        insured_wage: w,
        active: employee ? active : true,
      };
      const id = await api.employeeSave(employee?.id ?? null, record);
      onSaved(id);
    });

  return (
    <div className="form-grid employee-form" onKeyDown={(e) => saveShortcut(() => void doSave())(e)}>
      <h3 className="form-head">{employee ? `${employee.code} ${employee.name}` : "موظف جديد"}</h3>
      <Field label="الاسم">
        <input name="name" autoFocus value={name} onChange={(e) => setName(e.target.value)} />
      </Field>
      <Field label="الوظيفة">
        <input name="job" value={job} onChange={(e) => setJob(e.target.value)} />
      </Field>
      <Field label="تاريخ التعيين">
        <DateInput name="hired" value={hired} onChange={setHired} />
      </Field>
      <Field label="الرقم القومي (اختياري)">
        <input name="national_id" dir="ltr" value={nationalId} onChange={(e) => setNationalId(e.target.value)} />
      </Field>
      <Field label="الأساسي الشهري">
        <AmountInput
          name="basic"
          value={basic}
          onChange={(t) => {
            setBasic(t);
            if (!insuredByHand) setInsured(t);
          }}
        />
      </Field>
      <Field label="البدلات الثابتة">
        <AmountInput name="allowances" value={allowances} onChange={setAllowances} />
      </Field>
      <Field label="أجر الاشتراك التأميني">
        <AmountInput
          name="insured_wage"
          value={insured}
          onChange={(t) => {
            setInsured(t);
            setInsuredByHand(true);
          }}
        />
      </Field>
      <div className="hint">الأجر المسجل في التأمينات. بيتحط بين الحد الأدنى والأقصى للسنة من الإعدادات. صفر = مش مؤمن عليه.</div>
      {employee ? (
        <label className="check-row">
          <input type="checkbox" name="active" checked={active} onChange={(e) => setActive(e.target.checked)} /> لسه شغال (اللي ساب مابيدخلش
          في كشف المرتبات)
        </label>
      ) : null}
      <div className="toolbar">
        <button type="button" className="primary" disabled={save.busy} onClick={() => void doSave()}>
          حفظ
        </button>
        <Message tone="error" text={save.error} />
      </div>
      {employee ? <div className="hint">التعديل بيأثر على الشهور الجاية بس. القسايم اللي اتسجلت بتفضل زي ما هي.</div> : null}
    </div>
  );
}
