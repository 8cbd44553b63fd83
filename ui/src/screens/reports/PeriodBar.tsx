import type { ReactNode } from "react";
import { DateInput } from "../../widgets/DateInput";
import { Field } from "../../widgets/Field";
import { yearChoices } from "./period";

// The report's own controls first, then "من" and "إلى"; each change runs the
// report again at once.
export function PeriodBar({
  from,
  to,
  onFrom,
  onTo,
  children,
}: {
  from: string;
  to: string;
  onFrom: (v: string) => void;
  onTo: (v: string) => void;
  children?: ReactNode;
}) {
  return (
    <div className="toolbar no-print report-bar">
      {children}
      <Field label="من">
        <DateInput value={from} onChange={onFrom} />
      </Field>
      <Field label="إلى">
        <DateInput value={to} onChange={onTo} />
      </Field>
    </div>
  );
}

export function DateBar({ label, value, onChange }: { label: string; value: string; onChange: (v: string) => void }) {
  return (
    <div className="toolbar no-print report-bar">
      <Field label={label}>
        <DateInput value={value} onChange={onChange} />
      </Field>
    </div>
  );
}

export function YearBar({ year, thisYear, onYear }: { year: number; thisYear: number; onYear: (y: number) => void }) {
  return (
    <div className="toolbar no-print report-bar">
      <Field label="السنة">
        <select value={String(year)} onChange={(e) => onYear(Number(e.target.value))}>
          {yearChoices(thisYear).map((y) => (
            <option key={y} value={String(y)}>
              {y}
            </option>
          ))}
        </select>
      </Field>
    </div>
  );
}
