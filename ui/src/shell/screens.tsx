// What the shell hands every screen, and the screens that exist. A menu
// entry whose screen is not here yet opens an empty screen under its title.
import type { ComponentType } from "react";
import type { Info } from "../client/commands";
import type { Permission, Session } from "../permissions";
import { AssetsScreen } from "../screens/assets/Assets";
import { AdjustmentForm } from "../screens/documents/AdjustmentForm";
import { DocList } from "../screens/documents/DocList";
import { DocView } from "../screens/documents/DocView";
import { JournalForm } from "../screens/documents/JournalForm";
import { TradeForm } from "../screens/documents/TradeForm";
import { VoucherForm } from "../screens/documents/VoucherForm";
import { EmployeesScreen } from "../screens/employees/Employees";
import { ImportScreen } from "../screens/import/Import";
import { OpeningForm } from "../screens/opening/OpeningForm";
import { PayrollScreen } from "../screens/payroll/Payroll";
import { SettingsScreen } from "../screens/settings/Settings";
import { breadcrumb, type Screen, type ScreenId } from "./menu";
import { DashboardScreen } from "../screens/dashboard/Dashboard";
import { AccountsScreen } from "../screens/masters/Accounts";
import { ItemsScreen } from "../screens/masters/Items";
import { PartiesScreen } from "../screens/masters/Parties";
import { PricesScreen } from "../screens/masters/Prices";
import { ChecksScreen } from "../screens/reports/Checks";
import { CashFlowScreen, EquityScreen, MonthlyScreen, NotesScreen } from "../screens/reports/MoreStatements";
import { BalanceScreen, IncomeScreen, LedgerScreen, StockScreen, TrialScreen, VatScreen } from "../screens/reports/Statements";
import { VatReturnScreen } from "../screens/reports/VatReturn";

export interface ScreenProps {
  screen: Screen;
  session: Session;
  info: Info;
  companyName: string;
  can: (p: Permission) => boolean;
  go: (target: Screen) => void;
  openDoc: (id: number) => void;
  openNew: (listKind: string) => void;
  // After a form posts: the view of the new document, back to the list.
  posted: (listKind: string, id: number) => void;
  back: () => void;
  // Loads the session and info again; `notice` is what the login screen
  // says when this reload signs the user out (a restore does).
  reload: (notice?: string) => Promise<void>;
}

export const SCREENS: Partial<Record<ScreenId, ComponentType<ScreenProps>>> = {
  dashboard: DashboardScreen,
  parties: PartiesScreen,
  items: ItemsScreen,
  prices: PricesScreen,
  accounts: AccountsScreen,
  income: IncomeScreen,
  balance: BalanceScreen,
  trial: TrialScreen,
  cashflow: CashFlowScreen,
  equity: EquityScreen,
  notes: NotesScreen,
  monthly: MonthlyScreen,
  ledger: LedgerScreen,
  stock: StockScreen,
  vat: VatScreen,
  vatreturn: VatReturnScreen,
  checks: ChecksScreen,
  list: DocList,
  view: DocView,
  trade: TradeForm,
  voucher: VoucherForm,
  adjustment: AdjustmentForm,
  journal: JournalForm,
  opening: OpeningForm,
  employees: EmployeesScreen,
  payroll: PayrollScreen,
  assets: AssetsScreen,
  import: ImportScreen,
  settings: SettingsScreen,
};

export function EmptyScreen({ screen }: { screen: Screen }) {
  const parts = breadcrumb(screen);
  return (
    <div className="screen">
      <h1 className="screen-title">{parts[parts.length - 1] ?? ""}</h1>
    </div>
  );
}
