import { Icon } from "../widgets/Icon";
import { Logo } from "../widgets/Logo";
import { entryOf, sameTarget, type MenuGroup, type MenuItem, type Screen } from "./menu";

interface Props {
  groups: MenuGroup[];
  screen: Screen;
  collapsed: boolean;
  openGroups: string[];
  companyName: string;
  onGroup: (group: MenuGroup, holdsCurrent: boolean) => void;
  onItem: (item: MenuItem) => void;
}

export function Sidebar({ groups, screen, collapsed, openGroups, companyName, onGroup, onItem }: Props) {
  const current = entryOf(screen, groups);
  const company = companyName || "اسم الشركة من الإعدادات";
  return (
    <aside className={collapsed ? "sidebar collapsed no-print" : "sidebar no-print"}>
      <div className="brand" title={collapsed ? company : undefined}>
        <Logo size={34} tone="#2a8a74" />
        {collapsed ? null : (
          <div className="brand-text">
            <div className="brand-name">Varlo</div>
            <div className="brand-company">{company}</div>
          </div>
        )}
      </div>
      <nav className="menu">
        {groups.map((g) => {
          const holdsCurrent = current?.group.name === g.name;
          const open = holdsCurrent || openGroups.includes(g.name);
          const cls = ["menu-group", holdsCurrent ? "current" : "", open ? "open" : ""].filter(Boolean).join(" ");
          return (
            <div key={g.name} className={cls} data-group={g.name}>
              <button type="button" className="group-title" title={collapsed ? g.name : undefined} onClick={() => onGroup(g, holdsCurrent)}>
                <Icon name={g.icon} />
                {collapsed ? null : (
                  <>
                    <span className="group-name">{g.name}</span>
                    <Icon name="chevron" size={14} className={open ? "chev down" : "chev"} />
                  </>
                )}
              </button>
              {!collapsed && open ? (
                <div className="group-items">
                  {g.items.map((i) => {
                    const active = current !== null && sameTarget(current.item.target, i.target);
                    return (
                      <button type="button" key={i.title} className={active ? "menu-item active" : "menu-item"} onClick={() => onItem(i)}>
                        <span>{i.title}</span>
                        {i.key ? <span className="kbd">{i.key}</span> : null}
                      </button>
                    );
                  })}
                </div>
              ) : null}
            </div>
          );
        })}
      </nav>
      {collapsed ? null : <div className="version">Varlo {__VARLO_VERSION__}</div>}
    </aside>
  );
}
