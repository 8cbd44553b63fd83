// The staff with what each is owed and owes, and beside the list the chosen
// employee's statement, data and cash transactions. Payroll itself is run
// on the payroll screen.
import { useCallback, useEffect, useRef, useState } from "react";
import { api } from "../../client/commands";
import { errorText } from "../../client/invoke";
import type { Employee, EmployeeTxKind } from "../../client/payroll";
import { formatMoney } from "../../format/numbers";
import type { ScreenProps } from "../../shell/screens";
import { activeAccounts, type Account } from "../../widgets/accounts";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { EmployeeForm } from "./EmployeeForm";
import { EmployeeStatement } from "./EmployeeStatement";
import { EmployeeTxForm } from "./EmployeeTxForm";
import { shownEmployees, staffSummary, TX_KINDS } from "./employees";

type Mode = "statement" | "edit" | EmployeeTxKind;
type Panel = { id: "new" } | { id: number; mode: Mode };

const amountOrEmpty = (v: number) => (v === 0 ? "" : formatMoney(v));

export function EmployeesScreen({ companyName, can, openDoc }: ScreenProps) {
  const mayEdit = can("journals");
  const mayPay = can("treasury");
  const [list, setList] = useState<Employee[]>([]);
  const [error, setError] = useState("");
  const [search, setSearch] = useState("");
  const [withFormer, setWithFormer] = useState(false);
  const [panel, setPanel] = useState<Panel | null>(null);
  const [cash, setCash] = useState<Account[]>([]);
  const seq = useRef(0);

  const load = useCallback(() => {
    const mine = ++seq.current;
    api.employees().then(
      (l) => {
        if (mine !== seq.current) return;
        setList(l);
        setError("");
      },
      (e) => {
        if (mine === seq.current) setError(errorText(e));
      },
    );
  }, []);

  useEffect(() => {
    load();
    activeAccounts((a) => a.is_cash).then(setCash, () => {});
  }, [load]);

  const shown = shownEmployees(list, search, withFormer);
  const summary = staffSummary(list);
  const chosen = panel && panel.id !== "new" ? (list.find((e) => e.id === panel.id) ?? null) : null;
  const mode: Mode | null = panel === null ? null : panel.id === "new" ? "edit" : panel.mode;
  const tx = TX_KINDS.find((t) => t.kind === mode);

  const showStatement = (id: number) => {
    setPanel({ id, mode: "statement" });
    load();
  };

  return (
    <div className="screen employees">
      <div className="split">
        <div className="card form-grid side-list wide">
          <div className="toolbar">
            <div className="search">
              <Icon name="search" />
              <input name="search" autoFocus placeholder="بحث بالاسم أو الكود أو الوظيفة" value={search} onChange={(e) => setSearch(e.target.value)} />
            </div>
            <label className="check-row">
              <input type="checkbox" name="former" checked={withFormer} onChange={(e) => setWithFormer(e.target.checked)} /> اللي سابوا الشغل
            </label>
            <div className="spacer" />
            {mayEdit ? (
              <button type="button" className="primary" onClick={() => setPanel({ id: "new" })}>
                + موظف
              </button>
            ) : null}
          </div>
          <div className="muted staff-summary">
            {summary.count} موظف — مرتبات مستحقة {formatMoney(summary.salaryDue)} — سلف {formatMoney(summary.advances)}
          </div>
          <Message tone="error" block text={error} />
          <div className="scroll">
            <table className="lines staff">
              <thead>
                <tr>
                  <th>الكود</th>
                  <th>الموظف</th>
                  <th>الوظيفة</th>
                  <th className="num-h">الأساسي</th>
                  <th className="num-h">البدلات</th>
                  <th className="num-h">مستحق له</th>
                  <th className="num-h">سلف عليه</th>
                </tr>
              </thead>
              <tbody>
                {shown.length === 0 ? (
                  <tr>
                    <td colSpan={7} className="muted">
                      مفيش موظفين. ضيف الموظف بأجره، وبعدين سجّل كشف المرتبات كل شهر.
                    </td>
                  </tr>
                ) : (
                  shown.map((e) => (
                    <tr
                      key={e.id}
                      className={chosen?.id === e.id ? "clickable sel" : "clickable"}
                      onClick={() => setPanel({ id: e.id, mode: "statement" })}
                    >
                      <td>{e.code}</td>
                      <td>
                        {e.name} {e.active ? null : <span className="tag">ساب الشغل</span>}
                      </td>
                      <td className="muted">{e.job}</td>
                      <td className="cell-num">{formatMoney(e.basic)}</td>
                      <td className="cell-num">{amountOrEmpty(e.allowances)}</td>
                      <td className="cell-num">{amountOrEmpty(e.salary_due)}</td>
                      <td className="cell-num">{amountOrEmpty(e.advances)}</td>
                    </tr>
                  ))
                )}
              </tbody>
            </table>
          </div>
        </div>

        {panel !== null && (panel.id === "new" || chosen) ? (
          <div className="card side-panel employee-panel">
            {chosen ? (
              <div className="toolbar mode-buttons">
                <button type="button" className={mode === "statement" ? "active" : undefined} onClick={() => setPanel({ id: chosen.id, mode: "statement" })}>
                  كشف الحساب
                </button>
                {mayEdit ? (
                  <button type="button" className={mode === "edit" ? "active" : undefined} onClick={() => setPanel({ id: chosen.id, mode: "edit" })}>
                    البيانات
                  </button>
                ) : null}
                {mayPay
                  ? TX_KINDS.map((t) => (
                      <button
                        key={t.kind}
                        type="button"
                        className={mode === t.kind ? "active" : undefined}
                        onClick={() => setPanel({ id: chosen.id, mode: t.kind })}
                      >
                        {t.label}
                      </button>
                    ))
                  : null}
              </div>
            ) : null}
            {mode === "edit" ? <EmployeeForm key={chosen?.id ?? "new"} employee={chosen} onSaved={showStatement} /> : null}
            {mode === "statement" && chosen ? <EmployeeStatement employee={chosen} companyName={companyName} openDoc={openDoc} /> : null}
            {tx && chosen ? (
              <EmployeeTxForm key={`${chosen.id}-${tx.kind}`} employee={chosen} tx={tx} cashAccounts={cash} onDone={() => showStatement(chosen.id)} />
            ) : null}
          </div>
        ) : null}
      </div>
    </div>
  );
}
