// The fixed-asset records as the program sends and takes them.

export type AssetStatus = "not_started" | "active" | "fully" | "disposed";

export interface AssetRow {
  id: number;
  code: string;
  name: string;
  category: string;
  acquired: string;
  cost: number;
  salvage: number;
  life_months: number;
  start_month: string;
  same_month: boolean;
  monthly: number;
  accumulated: number;
  book_value: number;
  booked: number;
  unposted: number;
  status: AssetStatus;
  disposed_on: string | null;
  disposal_doc_id: number | null;
  proceeds: number;
}

export interface AssetRegister {
  as_of: string;
  rows: AssetRow[];
  register_cost: number;
  books_cost: number;
  register_booked: number;
  books_accumulated: number;
}

export type NewAsset = {
  name: string;
  category: string;
  acquired: string;
  cost: number;
  salvage: number;
  life_months: number;
};

export type Disposal = {
  asset_id: number;
  date: string;
  proceeds: number;
  cash_account_id: number | null;
  note: string;
};

export interface ScheduleRow {
  asset_id: number;
  code: string;
  name: string;
  months: number[];
  total: number;
}
