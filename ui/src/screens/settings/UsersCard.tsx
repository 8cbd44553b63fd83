// Who may sign in, with which role. While nobody exists the program is open
// to everyone and the first user added is the administrator.
import { useCallback, useEffect, useRef, useState } from "react";
import { usersApi } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { ROLE_NAMES } from "../../names";
import type { Role, Session, SessionUser } from "../../permissions";
import { Field } from "../../widgets/Field";
import { Message } from "../../widgets/Message";
import { useSaveAction } from "../../widgets/saveAction";

const ROLES = Object.keys(ROLE_NAMES) as Role[];

export function UsersCard({ session, reload }: { session: Session; reload: () => Promise<void> }) {
  const [users, setUsers] = useState<SessionUser[]>([]);
  const [listError, setListError] = useState("");
  const [message, setMessage] = useState("");
  const [name, setName] = useState("");
  const [password, setPassword] = useState("");
  const [role, setRole] = useState<Role>("cashier");
  const [pwFor, setPwFor] = useState<SessionUser | null>(null);
  const [newPassword, setNewPassword] = useState("");
  const add = useSaveAction();
  const change = useSaveAction();
  const seq = useRef(0);
  const exist = session.users_exist;

  const load = useCallback(() => {
    if (!exist) return;
    const mine = ++seq.current;
    usersApi.list().then(
      (l) => {
        if (mine === seq.current) setUsers(l);
      },
      () => {},
    );
  }, [exist]);

  useEffect(load, [load]);

  const update = async (u: SessionUser, nextRole: string, active: boolean) => {
    setListError("");
    try {
      await usersApi.update(u.id, nextRole as Role, active);
    } catch (e) {
      setListError(errorText(e));
    }
    load();
  };

  const doAdd = () =>
    add.run(async () => {
      // The first user is always the administrator, whatever the select shows.
      await usersApi.create(name, password, exist ? role : "admin");
      setName("");
      setPassword("");
      setMessage("اتضاف المستخدم");
      await reload();
      load();
    });

  const doPassword = (u: SessionUser) =>
    change.run(async () => {
      await usersApi.password(u.id, newPassword);
      setMessage(`اتغيرت كلمة سر ${u.name}`);
      setPwFor(null);
      setNewPassword("");
    });

  return (
    <div className="card form-grid users-card">
      <h2 className="card-title">المستخدمين</h2>
      {!exist ? (
        <div className="muted">
          البرنامج شغال دلوقتي من غير دخول. أول مستخدم تضيفه هيبقى <b>المدير</b>، وبعدها البرنامج هيطلب الاسم وكلمة السر كل ما يفتح.
        </div>
      ) : (
        <>
          <table className="lines users">
            <thead>
              <tr>
                <th>الاسم</th>
                <th>الدور</th>
                <th>نشط</th>
                <th />
              </tr>
            </thead>
            <tbody>
              {users.map((u) => (
                <tr key={u.id} data-user={u.name} className={u.active ? undefined : "muted"}>
                  <td>
                    {u.name} {session.user?.id === u.id ? <span className="tag good">أنت</span> : null}
                  </td>
                  <td>
                    <select name="role" value={u.role} onChange={(e) => void update(u, e.target.value, u.active)}>
                      {ROLES.map((r) => (
                        <option key={r} value={r}>
                          {ROLE_NAMES[r]}
                        </option>
                      ))}
                    </select>
                  </td>
                  <td>
                    <input type="checkbox" name="active" checked={u.active} onChange={(e) => void update(u, u.role, e.target.checked)} />
                  </td>
                  <td>
                    <button
                      type="button"
                      onClick={() => {
                        setPwFor(u);
                        setNewPassword("");
                        change.setError("");
                      }}
                    >
                      تغيير كلمة السر
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
          <Message tone="error" block text={listError} />
          {pwFor ? (
            <div className="toolbar password-line">
              <input
                type="password"
                name="new_password"
                autoFocus
                placeholder={`كلمة سر جديدة لـ ${pwFor.name}`}
                value={newPassword}
                onChange={(e) => setNewPassword(e.target.value)}
              />
              <button type="button" className="primary" disabled={change.busy} onClick={() => void doPassword(pwFor)}>
                حفظ
              </button>
              <button type="button" onClick={() => setPwFor(null)}>
                تراجع
              </button>
              <Message tone="error" text={change.error} />
            </div>
          ) : null}
        </>
      )}
      <div className="form-row add-user">
        <Field label="اسم مستخدم جديد">
          <input name="new_user" value={name} onChange={(e) => setName(e.target.value)} />
        </Field>
        <Field label="كلمة السر (6 على الأقل)">
          <input type="password" name="new_user_password" value={password} onChange={(e) => setPassword(e.target.value)} />
        </Field>
        <Field label="الدور">
          <select name="new_user_role" disabled={!exist} value={exist ? role : "admin"} onChange={(e) => setRole(e.target.value as Role)}>
            {ROLES.map((r) => (
              <option key={r} value={r}>
                {ROLE_NAMES[r]}
              </option>
            ))}
          </select>
        </Field>
        <button type="button" className="primary" disabled={add.busy || name === "" || password === ""} onClick={() => void doAdd()}>
          إضافة
        </button>
      </div>
      <Message tone="error" block text={add.error} />
      <Message tone="ok" block text={message} />
    </div>
  );
}
