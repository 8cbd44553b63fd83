import type { InputHTMLAttributes } from "react";
import { readMoney } from "../format/numbers";

type Props = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange"> & {
  value: string;
  onChange: (text: string) => void;
  allowNegative?: boolean;
};

// Holds the typed text; the screen reads it when it saves.
export function AmountInput({ value, onChange, allowNegative = false, className, ...rest }: Props) {
  const bad = value.trim() !== "" && readMoney(value, allowNegative) === null;
  const cls = ["num", bad ? "bad" : "", className ?? ""].filter(Boolean).join(" ");
  return <input {...rest} type="text" inputMode="decimal" dir="ltr" className={cls} value={value} onChange={(e) => onChange(e.target.value)} />;
}
