import { useState } from "react";
import { usersApi } from "../client/commands";
import { errorText } from "../client/invoke";
import { Logo } from "../widgets/Logo";
import { Message } from "../widgets/Message";

// `notice` is news for whoever signs in next (after a restore, the copy the
// books came back from and the safety copy made before).
export function Login({ onSignedIn, notice = "" }: { onSignedIn: () => void; notice?: string }) {
  const [name, setName] = useState("");
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const enabled = !busy && name !== "" && password !== "";

  const submit = async () => {
    if (!enabled) return;
    setBusy(true);
    setError("");
    try {
      await usersApi.login(name, password);
      onSignedIn();
    } catch (e) {
      setError(errorText(e));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="login-page">
      <form
        className="card login-card"
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <div className="login-brand">
          <Logo size={44} />
          <span className="login-word"> Varlo</span>
        </div>
        <div className="muted">سجّل دخولك علشان تكمّل</div>
        <Message tone="ok" block className="login-notice" text={notice} />
        <label className="field">
          <span>اسم المستخدم</span>
          <input type="text" name="name" autoFocus value={name} onChange={(e) => setName(e.target.value)} />
        </label>
        <label className="field">
          <span>كلمة السر</span>
          <input type="password" name="password" value={password} onChange={(e) => setPassword(e.target.value)} />
        </label>
        <button type="submit" className="primary wide" disabled={!enabled}>
          دخول
        </button>
        <Message tone="error" block text={error} />
      </form>
    </div>
  );
}
