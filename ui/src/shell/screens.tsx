// What the shell hands every screen, and the screens that exist. A menu
// entry whose screen is not here yet opens an empty screen under its title.
import type { ComponentType } from "react";
import type { Info } from "../client/commands";
import type { Permission, Session } from "../permissions";
import { AssetsScreen } from "../screens/assets/Assets";
import { EmployeesScreen } from "../screens/employees/Employees";
import { PayrollScreen } from "../screens/payroll/Payroll";
import { SettingsScreen } from "../screens/settings/Settings";
import { breadcrumb, type Screen, type ScreenId } from "./menu";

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
  reload: () => Promise<void>;
}

export const SCREENS: Partial<Record<ScreenId, ComponentType<ScreenProps>>> = {
  employees: EmployeesScreen,
  payroll: PayrollScreen,
  assets: AssetsScreen,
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
