// All documents of one kind, newest first, in a virtual grid that asks for
// pages of rows only as they come into view.
import { useVirtualizer } from "@tanstack/react-virtual";
import { useCallback, useEffect, useRef, useState } from "react";
import { api, type DocRow } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { showDate } from "../../format/dates";
import { formatMoney } from "../../format/numbers";
import { DOC_KIND_NAMES } from "../../names";
import type { ScreenProps } from "../../shell/screens";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { useWindowKeys } from "../../widgets/windowKeys";
import { formPermission } from "./kinds";
import { PAGE_ROWS, PageCache } from "./pageCache";

export const SEARCH_DELAY_MS = 250;
const ROW_PX = 40;
const PAGE_KEYS = 20;

export function DocList({ screen, can, openDoc, openNew }: ScreenProps) {
  const kind = screen.kind ?? "sale";
  const perm = formPermission(kind);
  const canNew = perm !== null && can(perm);
  const [text, setText] = useState("");
  const [search, setSearch] = useState("");
  const [total, setTotal] = useState(0);
  const [sel, setSel] = useState(0);
  const [error, setError] = useState("");
  const [, setArrivals] = useState(0);
  const cache = useRef(new PageCache<DocRow>());
  const scrollRef = useRef<HTMLDivElement>(null);
  // The search whose first page has arrived, and the search whose first row
  // Enter asked for before its answer was there.
  const answered = useRef<string | null>(null);
  const wantFirst = useRef<string | null>(null);
  const openRef = useRef(openDoc);
  openRef.current = openDoc;

  useEffect(() => {
    const t = setTimeout(() => setSearch(text), SEARCH_DELAY_MS);
    return () => clearTimeout(t);
  }, [text]);

  const fetchPage = useCallback(
    (n: number) => {
      const c = cache.current;
      const gen = c.begin(n);
      if (gen === null) return;
      api.docs(kind, search, n * PAGE_ROWS, PAGE_ROWS).then(
        (page) => {
          if (!c.store(gen, n, page.rows)) return;
          setTotal(page.total);
          setError("");
          setArrivals((x) => x + 1);
          if (n !== 0) return;
          answered.current = search;
          if (wantFirst.current === search) {
            wantFirst.current = null;
            if (page.rows.length > 0) openRef.current(page.rows[0].id);
          }
        },
        (e) => {
          if (!c.failed(gen, n)) return;
          setError(errorText(e));
          if (n === 0 && wantFirst.current === search) wantFirst.current = null;
        },
      );
    },
    [kind, search],
  );

  // A new search starts again from the top.
  useEffect(() => {
    cache.current.reset();
    setSel(0);
    setTotal(0);
    if (scrollRef.current) scrollRef.current.scrollTop = 0;
    fetchPage(0);
  }, [fetchPage]);

  const v = useVirtualizer({
    count: total,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_PX,
    overscan: 10,
  });
  const items = v.getVirtualItems();

  // After every drawing: the pages of the rows drawn.
  useEffect(() => {
    if (items.length === 0) return;
    const first = Math.floor(items[0].index / PAGE_ROWS);
    const last = Math.floor(items[items.length - 1].index / PAGE_ROWS);
    for (let n = first; n <= last; n++) fetchPage(n);
  });

  const open = (index: number) => {
    const row = cache.current.row(index);
    if (row) openDoc(row.id);
  };

  useWindowKeys((e) => {
    const move = (by: number) => {
      e.preventDefault();
      if (total === 0) return;
      const next = Math.max(0, Math.min(total - 1, sel + by));
      setSel(next);
      v.scrollToIndex(next, { align: "auto" });
    };
    switch (e.key) {
      case "ArrowDown":
        return move(1);
      case "ArrowUp":
        return move(-1);
      case "PageDown":
        return move(PAGE_KEYS);
      case "PageUp":
        return move(-PAGE_KEYS);
      case "Enter":
        // Enter on a button is that button's.
        if (e.target instanceof HTMLButtonElement) return;
        // Typed faster than the search waits: the search runs now, and the
        // first row of its answer opens.
        if (text !== search || answered.current !== search) {
          wantFirst.current = text;
          setSearch(text);
          return;
        }
        if (total > 0) open(sel);
        return;
      case "Insert":
        if (canNew) {
          e.preventDefault();
          openNew(kind);
        }
        return;
    }
  });

  const cashName = kind === "sale" || kind === "sale_return" ? "عميل نقدي" : "";

  return (
    <div className="screen doc-list">
      <div className="toolbar">
        <h1 className="screen-title">{DOC_KIND_NAMES[kind] ?? kind}</h1>
        <span className="count-pill">{total.toLocaleString("en-US")}</span>
        <label className="search">
          <Icon name="search" />
          <input
            type="text"
            autoFocus
            placeholder="بحث بالرقم أو الاسم"
            value={text}
            onChange={(e) => {
              wantFirst.current = null;
              setText(e.target.value);
            }}
          />
        </label>
        <div className="spacer" />
        {canNew ? (
          <button type="button" className="primary new-doc" onClick={() => openNew(kind)}>
            <Icon name="plus" /> جديد <span className="kbd">Insert</span>
          </button>
        ) : null}
        <Message tone="error" text={error} />
      </div>
      <div className="card grid" data-pages={cache.current.size}>
        <div className="grid-row grid-head">
          <span>الرقم</span>
          <span>التاريخ</span>
          <span>الاسم</span>
          <span className="cell-num">الإجمالي</span>
        </div>
        <div className="grid-body" ref={scrollRef}>
          <div style={{ height: v.getTotalSize(), position: "relative" }}>
            {items.map((it) => {
              const row = cache.current.row(it.index);
              const cls = ["grid-row", it.index === sel ? "sel" : "", row?.voided ? "voided" : ""].filter(Boolean).join(" ");
              return (
                <div
                  key={it.key}
                  className={cls}
                  data-index={it.index}
                  style={{ position: "absolute", top: 0, insetInline: 0, transform: `translateY(${it.start}px)` }}
                  onClick={() => setSel(it.index)}
                  onDoubleClick={() => open(it.index)}
                >
                  {row ? (
                    <>
                      <span className="cell-num doc-number">{row.number}</span>
                      <span className="cell-num">{showDate(row.date)}</span>
                      <span className="doc-name">
                        {row.party ?? cashName}
                        {row.voided ? <span className="tag bad">ملغي</span> : null}
                      </span>
                      <span className="cell-num">{formatMoney(row.total)}</span>
                    </>
                  ) : (
                    <span className="muted">…</span>
                  )}
                </div>
              );
            })}
          </div>
        </div>
      </div>
      <div className="hint">Enter أو دبل كليك لفتح المستند · الأسهم للتنقل</div>
    </div>
  );
}
