// A report as every report screen describes it: drawn by the report card,
// printed, and sent unchanged (less what only the page needs) to be written
// as a spreadsheet.

export type ColumnKind = "text" | "money" | "qty" | "date";
export type RowStyle = "line" | "head" | "sub" | "total";
export type Cell = number | string | null;

export interface Column {
  title: string;
  kind: ColumnKind;
  width?: number;
}

export interface Row {
  style: RowStyle;
  cells: Cell[];
  docId?: number;
}

export interface ReportSpec {
  title: string;
  subtitle?: string;
  columns: Column[];
  rows: Row[];
}

// The export request's form: rows carry only their style and cells, and a
// missing subtitle or width is not sent at all.
export function exportSpec(spec: ReportSpec): Record<string, unknown> {
  const out: Record<string, unknown> = { title: spec.title };
  if (spec.subtitle !== undefined && spec.subtitle !== null) out.subtitle = spec.subtitle;
  out.columns = spec.columns.map((c) => {
    const col: Record<string, unknown> = { title: c.title, kind: c.kind };
    if (c.width !== undefined && c.width !== null) col.width = c.width;
    return col;
  });
  out.rows = spec.rows.map((r) => ({ style: r.style, cells: r.cells }));
  return out;
}
