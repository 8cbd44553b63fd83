import type { SelectHTMLAttributes } from "react";
import type { Account } from "./accounts";

type Props = Omit<SelectHTMLAttributes<HTMLSelectElement>, "value" | "onChange"> & {
  accounts: Account[];
  value: number | null;
  onChange: (id: number | null) => void;
  empty?: string;
};

export function AccountSelect({ accounts, value, onChange, empty = "— اختار —", ...rest }: Props) {
  return (
    <select {...rest} value={value === null ? "" : String(value)} onChange={(e) => onChange(e.target.value === "" ? null : Number(e.target.value))}>
      <option value="">{empty}</option>
      {accounts.map((a) => (
        <option key={a.id} value={String(a.id)}>
          {a.code} — {a.name}
        </option>
      ))}
    </select>
  );
}
