import { ROLE_NAMES } from "../names";
import type { SessionUser } from "../permissions";
import { Icon } from "../widgets/Icon";
import { Message } from "../widgets/Message";
import { breadcrumb, initials, type Screen } from "./menu";

interface Props {
  screen: Screen;
  collapsed: boolean;
  user: SessionUser | null;
  logoutError?: string;
  onToggle: () => void;
  onLogout: () => void;
}

export function TopBar({ screen, collapsed, user, logoutError, onToggle, onLogout }: Props) {
  const parts = breadcrumb(screen);
  return (
    <header className="topbar no-print">
      <button type="button" className="icon-btn sidebar-btn" title={collapsed ? "فتح القائمة (Ctrl+B)" : "قفل القائمة (Ctrl+B)"} onClick={onToggle}>
        <Icon name="sidebar" />
      </button>
      <div className="crumbs">
        {parts.map((p, i) => (
          <span key={i} className="crumb-part">
            {i > 0 ? <Icon name="chevron" size={14} className="crumb-sep" /> : null}
            <span className={i === parts.length - 1 ? "crumb-title" : "crumb"}>{p}</span>
          </span>
        ))}
      </div>
      <div className="spacer" />
      {user ? (
        <div className="user-box">
          <span className="badge">{initials(user.name)}</span>
          <div className="user-text">
            <div className="user-name">{user.name}</div>
            <div className="user-role">{ROLE_NAMES[user.role] ?? user.role}</div>
          </div>
          <Message tone="error" className="logout-error" text={logoutError} />
          <button type="button" className="icon-btn logout-btn" title="خروج" onClick={onLogout}>
            <Icon name="logout" />
          </button>
        </div>
      ) : null}
    </header>
  );
}
