import type { ReactNode } from "react";

// A label above one control.
export function Field({ label, width, children }: { label: ReactNode; width?: number | string; children: ReactNode }) {
  return (
    <label className="field" style={width !== undefined ? { width } : undefined}>
      <span>{label}</span>
      {children}
    </label>
  );
}
