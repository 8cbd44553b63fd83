// The chart of accounts and the form for a new account.
import { useEffect, useState } from "react";
import { api } from "../../client/commands";
import { ACCOUNT_TYPE_NAMES } from "../../names";
import { accountList, type Account } from "../../widgets/accounts";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { useSaveAction } from "../../widgets/saveAction";

const TYPES = ["asset", "liability", "equity", "revenue", "expense"] as const;
const byCode = (a: Account, b: Account) => (a.code < b.code ? -1 : a.code > b.code ? 1 : 0);

export function AccountsScreen() {
  const [accounts, setAccounts] = useState<Account[]>([]);
  const [code, setCode] = useState("");
  const [name, setName] = useState("");
  const [type, setType] = useState<string>("expense");
  const [category, setCategory] = useState("");
  const [cash, setCash] = useState(false);
  const save = useSaveAction();

  useEffect(() => {
    let live = true;
    accountList().then(
      (list) => live && setAccounts(list),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);

  const add = () =>
    save.run(async () => {
      // The box's state goes as it stands, also when the type has moved away
      // from assets since it was ticked: the books refuse a cash account that
      // is not an asset, in their own words.
      await api.accountCreate({ code, name, type, category, is_cash: cash });
      setCode("");
      setName("");
      setAccounts(await accountList(true));
    });

  return (
    <div className="screen">
      <div className="split">
        <div className="side-list wide card">
          <h2>دليل الحسابات</h2>
          <div className="scroll">
            <table className="lines accounts-table">
              <thead>
                <tr>
                  <th>الكود</th>
                  <th>الحساب</th>
                  <th>النوع</th>
                  <th>التصنيف</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {[...accounts].sort(byCode).map((a) => (
                  <tr key={a.id} className={a.active ? undefined : "muted"}>
                    <td>{a.code}</td>
                    <td>{a.name}</td>
                    <td>{Object.hasOwn(ACCOUNT_TYPE_NAMES, a.type) ? ACCOUNT_TYPE_NAMES[a.type] : a.type}</td>
                    <td>{a.category}</td>
                    <td>{a.is_cash ? <span className="tag good">نقدية</span> : null}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </div>
        <div className="card form-grid account-form">
          <h3>حساب جديد</h3>
          <Field label="الكود">
            <input type="text" className="num" dir="ltr" value={code} onChange={(e) => setCode(e.target.value)} />
          </Field>
          <Field label="الاسم">
            <input type="text" value={name} onChange={(e) => setName(e.target.value)} />
          </Field>
          <Field label="النوع">
            <select value={type} onChange={(e) => setType(e.target.value)}>
              {TYPES.map((t) => (
                <option key={t} value={t}>
                  {ACCOUNT_TYPE_NAMES[t]}
                </option>
              ))}
            </select>
          </Field>
          <Field label="التصنيف">
            <input type="text" placeholder="مثلاً: مصروفات إدارية" value={category} onChange={(e) => setCategory(e.target.value)} />
          </Field>
          {type === "asset" ? (
            <label className="check-row">
              <input type="checkbox" checked={cash} onChange={(e) => setCash(e.target.checked)} /> حساب نقدية (خزينة أو بنك)
            </label>
          ) : null}
          <div className="toolbar">
            <button type="button" className="primary" disabled={save.busy} onClick={() => void add()}>
              إضافة
            </button>
          </div>
          <Message tone="error" block text={save.error} />
        </div>
      </div>
    </div>
  );
}
