import { useCallback, useEffect, useRef, useState } from "react";
import { api, usersApi, type Info } from "../client/commands";
import { processRestart, updaterCheck, updaterDownloadAndInstall } from "../client/host";
import { errorText } from "../client/invoke";
import { Mixed } from "../widgets/Mixed";
import { setCompany } from "../company";
import { hasPermission, type Permission, type Session } from "../permissions";
import { BACKUP_POLL_MS, BackupStrip } from "./BackupStrip";
import { Login } from "./Login";
import {
  functionKeyTarget,
  newDocScreen,
  openDocScreen,
  postedScreen,
  visibleMenu,
  type MenuGroup,
  type Screen,
} from "./menu";
import { LeaveDialog } from "./LeaveDialog";
import { ScreenBoundary } from "./ScreenBoundary";
import { EmptyScreen, SCREENS, type ScreenProps } from "./screens";
import { Sidebar } from "./Sidebar";
import { readCollapsed, readOpenGroups, writeCollapsed, writeOpenGroups } from "./storage";
import { TopBar } from "./TopBar";
import { UpdateStrip } from "./UpdateStrip";
import { busyState, onDownloadEvent, UPDATE_CHECK_DELAY_MS, type UpdateState } from "./updater";
import { UnsavedContext, type HoldsWork } from "../widgets/unsaved";

const FUNCTION_KEYS = new Set(["F1", "F2", "F3", "F4", "F5", "F7", "F8", "F9"]);

export function App() {
  const [screen, setScreen] = useState<Screen>({ s: "dashboard" });
  const [session, setSession] = useState<Session | null>(null);
  const [info, setInfo] = useState<Info | null>(null);
  const [fatal, setFatal] = useState<string | null>(null);
  const [openGroups, setOpenGroups] = useState<string[]>(readOpenGroups);
  const [collapsed, setCollapsed] = useState<boolean>(readCollapsed);
  const [update, setUpdate] = useState<UpdateState>({ phase: "none" });
  const [backupRunning, setBackupRunning] = useState(false);
  const [loginNotice, setLoginNotice] = useState("");

  // The form on screen that may hold typed work, and what waits for the
  // user's answer when it does. The screen's own moves (a posted form opening
  // its document) go on without asking; the menu, the function keys, signing
  // out and the update's restart ask first.
  const holdsWork = useRef<HoldsWork | null>(null);
  const registerForm = useCallback((check: HoldsWork) => {
    holdsWork.current = check;
    return () => {
      if (holdsWork.current === check) holdsWork.current = null;
    };
  }, []);
  const [asking, setAsking] = useState<{ then: () => void } | null>(null);
  const leave = useCallback((then: () => void) => {
    if (holdsWork.current?.()) setAsking({ then });
    else then();
  }, []);
  // A question outlived by its screen (a posting that went through meanwhile)
  // is no longer asked.
  useEffect(() => setAsking(null), [screen]);

  const reload = useCallback(async (notice?: string) => {
    setLoginNotice(notice ?? "");
    try {
      const s = await usersApi.session();
      setSession(s);
      setBackupRunning(s.backup_running === true);
      if (!hasPermission(s, "reports")) setScreen((cur) => (cur.s === "dashboard" ? { s: "list", kind: "sale" } : cur));
      if (!s.users_exist || s.user) {
        const i = await api.info();
        setCompany(i.company);
        setInfo(i);
      } else {
        setInfo(null);
      }
    } catch (e) {
      setFatal(errorText(e));
    }
  }, []);

  useEffect(() => {
    void reload();
  }, [reload]);

  // The backup's end is learnt by asking again; a failed ask keeps the strip.
  useEffect(() => {
    if (!backupRunning) return;
    const timer = setInterval(() => {
      usersApi.session().then(
        (s) => {
          if (s.backup_running !== true) setBackupRunning(false);
        },
        () => {},
      );
    }, BACKUP_POLL_MS);
    return () => clearInterval(timer);
  }, [backupRunning]);

  const toggleCollapsed = useCallback(() => {
    setCollapsed((c) => {
      writeCollapsed(!c);
      return !c;
    });
  }, []);

  const showLogin = session !== null && session.users_exist && session.user === null;
  const showFrame = fatal === null && !showLogin && session !== null && info !== null;

  // Keys for the whole window. Ctrl+B works also while typing in a field.
  const sessionRef = useRef(session);
  sessionRef.current = session;
  const frameRef = useRef(showFrame);
  frameRef.current = showFrame;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!frameRef.current) return;
      if (e.ctrlKey && e.code === "KeyB") {
        e.preventDefault();
        toggleCollapsed();
        return;
      }
      if (FUNCTION_KEYS.has(e.key)) {
        const target = functionKeyTarget(sessionRef.current, e.key);
        if (target) {
          e.preventDefault();
          leave(() => setScreen({ ...target }));
        }
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [toggleCollapsed, leave]);

  // Offer an update a while after the frame first shows; a failed check says nothing.
  const checked = useRef(false);
  useEffect(() => {
    if (!showFrame || checked.current) return;
    checked.current = true;
    const timer = setTimeout(() => {
      updaterCheck().then(
        (offer) => {
          if (offer) setUpdate({ phase: "waiting", version: offer.version });
        },
        () => {},
      );
    }, UPDATE_CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [showFrame]);

  const startUpdate = useCallback(async () => {
    if (update.phase !== "waiting" && update.phase !== "failed") return;
    const version = update.version;
    setUpdate(busyState(version));
    try {
      await updaterDownloadAndInstall((e) => setUpdate((s) => onDownloadEvent(s, e)));
      await processRestart();
    } catch {
      setUpdate({ phase: "failed", version });
    }
  }, [update]);

  const onGroup = useCallback(
    (group: MenuGroup, holdsCurrent: boolean) => {
      if (collapsed) {
        setCollapsed(false);
        writeCollapsed(false);
        if (!holdsCurrent && !openGroups.includes(group.name)) {
          const next = [...openGroups, group.name];
          setOpenGroups(next);
          writeOpenGroups(next);
        }
        return;
      }
      if (holdsCurrent) return;
      const next = openGroups.includes(group.name) ? openGroups.filter((g) => g !== group.name) : [...openGroups, group.name];
      setOpenGroups(next);
      writeOpenGroups(next);
    },
    [collapsed, openGroups],
  );

  // A refused logout leaves the user signed in and says why beside the button;
  // only a failed session or info read is fatal.
  const [logoutError, setLogoutError] = useState("");
  const logout = useCallback(async () => {
    setLogoutError("");
    try {
      await usersApi.logout();
    } catch (e) {
      setLogoutError(errorText(e));
      return;
    }
    await reload();
  }, [reload]);

  if (fatal !== null)
    return (
      <div className="screen error">
        <h1>
          <Mixed text={fatal} />
        </h1>
      </div>
    );
  if (showLogin)
    return (
      <Login
        notice={loginNotice}
        onSignedIn={() => {
          setScreen({ s: "dashboard" });
          void reload();
        }}
      />
    );
  if (!showFrame || session === null || info === null) return null;

  const can = (p: Permission) => hasPermission(session, p);
  const props: ScreenProps = {
    screen,
    session,
    info,
    companyName: info.company.name,
    can,
    go: (t) => setScreen({ ...t }),
    openDoc: (id) => setScreen((cur) => openDocScreen(cur, id)),
    openNew: (kind) => setScreen(newDocScreen(kind)),
    posted: (kind, id) => setScreen(postedScreen(kind, id)),
    back: () => setScreen((cur) => (cur.s === "view" && cur.back ? cur.back : cur)),
    reload,
  };
  const Current = SCREENS[screen.s];

  return (
    <div className="app">
      <Sidebar
        groups={visibleMenu(session)}
        screen={screen}
        collapsed={collapsed}
        openGroups={openGroups}
        companyName={info.company.name}
        onGroup={onGroup}
        onItem={(i) => leave(() => setScreen({ ...i.target }))}
      />
      <div className="main">
        <TopBar
          screen={screen}
          collapsed={collapsed}
          user={session.user}
          logoutError={logoutError}
          onToggle={toggleCollapsed}
          onLogout={() => leave(() => void logout())}
        />
        <UpdateStrip state={update} onStart={() => leave(() => void startUpdate())} />
        {backupRunning ? <BackupStrip /> : null}
        <div className="content">
          <UnsavedContext.Provider value={registerForm}>
            <ScreenBoundary key={JSON.stringify(screen)}>
              {Current ? <Current {...props} /> : <EmptyScreen screen={screen} />}
            </ScreenBoundary>
          </UnsavedContext.Provider>
        </div>
      </div>
      {asking ? (
        <LeaveDialog
          onLeave={() => {
            setAsking(null);
            asking.then();
          }}
          onStay={() => setAsking(null)}
        />
      ) : null}
    </div>
  );
}
