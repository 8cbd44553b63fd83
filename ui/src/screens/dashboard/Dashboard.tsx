// The home screen: the period's figures against the period before, the
// balances at its end, twelve months of sales, the costs, the best customers
// and items, what needs attention, and the latest sales invoices.
import { useEffect, useRef, useState } from "react";
import { api, type Dashboard } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { isDateValue, showDate, today } from "../../format/dates";
import { formatQty } from "../../format/numbers";
import { INVOICE_STATUS_NAMES } from "../../names";
import type { ScreenProps } from "../../shell/screens";
import { DateInput } from "../../widgets/DateInput";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { Mixed } from "../../widgets/Mixed";
import { BAD_DATE } from "../reports/loader";
import { MonthChart } from "./Chart";
import { comparison, periodStart, RANGES, readRange, share, wholeAmount, writeRange, type Range } from "./figures";

export function DashboardScreen({ go, openDoc }: ScreenProps) {
  const [range, setRange] = useState<Range>(readRange);
  const [end, setEnd] = useState(today);
  const [answer, setAnswer] = useState<Dashboard | null>(null);
  const [error, setError] = useState("");
  const seq = useRef(0);

  useEffect(() => {
    if (end === "") return;
    const mine = ++seq.current;
    if (!isDateValue(end)) {
      setError(BAD_DATE);
      return;
    }
    setError("");
    api.dashboard(periodStart(range, end), end).then(
      (a) => {
        if (mine === seq.current) setAnswer(a);
      },
      (e) => {
        if (mine === seq.current) setError(errorText(e));
      },
    );
  }, [range, end]);

  useEffect(
    () => () => {
      seq.current++;
    },
    [],
  );

  const choose = (r: Range) => {
    setRange(r);
    writeRange(r);
  };

  return (
    <div className="screen dashboard">
      {/* On screen the title is the top bar's; this one is for screen readers, and for paper. */}
      <h1 className="screen-title sr-only print-title">لوحة المؤشرات</h1>
      <div className="toolbar">
        <div className="segmented" role="group" aria-label="الفترة">
          {RANGES.map((r) => (
            <button key={r.id} type="button" className={r.id === range ? "active" : undefined} aria-pressed={r.id === range} onClick={() => choose(r.id)}>
              {r.label}
            </button>
          ))}
        </div>
        <span className="muted">حتى</span>
        <DateInput value={end} onChange={setEnd} />
        <Message tone="error" text={error} />
      </div>
      {answer ? <Figures a={answer} go={go} openDoc={openDoc} /> : error ? null : <div className="muted">جاري الحساب…</div>}
    </div>
  );
}

function Figures({ a, go, openDoc }: { a: Dashboard; go: ScreenProps["go"]; openDoc: (id: number) => void }) {
  const at = `في ${showDate(a.to)}`;
  return (
    <>
      <div className="dash-tiles three">
        <Tile label="صافي المبيعات" value={a.net_sales} prev={a.prev} pick={(p) => p.net_sales} note="في الفترة، بعد المرتجعات" />
        <Tile label="مجمل الربح" value={a.gross_profit} prev={a.prev} pick={(p) => p.gross_profit} note={`هامش ${share(a.gross_profit, a.net_sales)}`} />
        <Tile label="صافي الربح" value={a.net_profit} prev={a.prev} pick={(p) => p.net_profit} note={`هامش ${share(a.net_profit, a.net_sales)}`} />
      </div>
      <div className="dash-tiles four">
        <Tile label="النقدية والبنوك" value={a.cash} note={at} />
        <Tile label="مستحق من العملاء" value={a.receivables} note={at} />
        <Tile label="مستحق للموردين" value={a.payables} note={at} />
        <Tile label="قيمة المخزون" value={a.inventory} note="بمتوسط التكلفة" />
      </div>
      <div className="dash-row two">
        <MonthChart months={a.months} />
        <BarList
          title="هيكل التكاليف"
          empty="مفيش تكاليف في الفترة"
          rows={a.costs.map((c) => ({ key: c.name, name: c.name, value: c.amount }))}
          shares
        />
      </div>
      <div className="dash-row three">
        <BarList
          title="أكبر 5 عملاء"
          empty="مفيش مبيعات لعملاء في الفترة"
          rows={a.top_customers.map((c) => ({ key: String(c.id), name: c.name, value: c.net_sales }))}
        />
        <BarList
          title="أكتر 5 أصناف مبيعًا"
          empty="مفيش أصناف اتباعت في الفترة"
          rows={a.top_items.map((i) => ({ key: String(i.id), name: i.name, value: i.net_sales, note: `${formatQty(i.qty_milli)} ${i.unit}` }))}
        />
        <Alerts a={a} go={go} />
      </div>
      <Recent rows={a.recent} openDoc={openDoc} />
    </>
  );
}

type Prev = NonNullable<Dashboard["prev"]>;

function Tile({ label, value, note, prev, pick }: { label: string; value: number; note: string; prev?: Prev | null; pick?: (p: Prev) => number }) {
  const c = prev && pick ? comparison(value, pick(prev)) : null;
  return (
    <div className="card tile">
      <div className="tile-label">{label}</div>
      <div className={value < 0 ? "tile-value neg" : "tile-value"}>{wholeAmount(value)}</div>
      <div className="tile-note muted">{note}</div>
      {c && prev && pick ? (
        <div className={`tile-cmp ${c.dir}`} title={`الفترة اللي قبلها من ${showDate(prev.from)} إلى ${showDate(prev.to)}: ${wholeAmount(pick(prev))}`}>
          {c.text}
        </div>
      ) : null}
    </div>
  );
}

interface BarRow {
  key: string;
  name: string;
  value: number;
  note?: string;
}

function BarList({ title, empty, rows, shares }: { title: string; empty: string; rows: BarRow[]; shares?: boolean }) {
  const largest = Math.max(1, ...rows.map((r) => r.value));
  const sum = rows.reduce((s, r) => s + r.value, 0);
  return (
    <div className="card bar-list">
      <h3>{title}</h3>
      {rows.length === 0 ? (
        <div className="muted">{empty}</div>
      ) : (
        rows.map((r) => {
          const part = share(r.value, sum);
          const tip = `${r.name}: ${wholeAmount(r.value)}${shares ? ` (${part} من الإجمالي)` : ""}${r.note ? ` — ${r.note}` : ""}`;
          return (
            <div key={r.key} className="bar-row" title={tip}>
              <div className="bar-name">
                <span className="bar-text">{r.name}</span>
                {r.note ? <span className="muted"> {r.note}</span> : null}
              </div>
              <div className="bar-track">
                <div className="bar-fill" style={{ width: `${Math.max(0, r.value / largest) * 100}%` }} />
              </div>
              <div className="bar-amount num">
                {wholeAmount(r.value)}
                {shares ? ` · ${part}` : ""}
              </div>
            </div>
          );
        })
      )}
    </div>
  );
}

interface Alert {
  kind: "warn" | "bad";
  text: string;
  detail: string;
  open: () => void;
}

function alertsOf(a: Dashboard, go: ScreenProps["go"]): Alert[] {
  const out: Alert[] = [];
  const items = () => go({ s: "items" });
  const customers = () => go({ s: "parties", kind: "customer" });
  const employees = () => go({ s: "employees" });
  if (a.reorder.length > 0) {
    const first = a.reorder.slice(0, 3).map((r) => `${r.name}: الرصيد ${formatQty(r.on_hand_milli)}`);
    out.push({
      kind: "warn",
      text: `${a.reorder.length} صنف وصل لحد الطلب`,
      detail: first.join("، ") + (a.reorder.length > 3 ? "…" : ""),
      open: items,
    });
  }
  if (a.over_limit.length > 0) {
    out.push({
      kind: "bad",
      text: `${a.over_limit.length} عميل فوق الحد الائتماني`,
      detail: a.over_limit
        .slice(0, 3)
        .map((c) => `${c.name}: عليه ${wholeAmount(c.balance)} والحد ${wholeAmount(c.credit_limit)}`)
        .join("، "),
      open: customers,
    });
  }
  if (a.unallocated_count !== 0) {
    out.push({
      kind: "warn",
      text: `${wholeAmount(a.unallocated_total)} في ${a.unallocated_count} سند مش موزعة على فواتير`,
      detail: "الفواتير بتبان غير مسددة لحد ما تتوزع. وزّعها من شاشة العملاء أو الموردين.",
      open: customers,
    });
  }
  if (a.payroll.late_count !== 0) {
    out.push({
      kind: "bad",
      text: `مرتبات متأخرة ${wholeAmount(a.payroll.late_total)} لـ ${a.payroll.late_count} موظف`,
      detail: "مرتبات شهور فاتت لسه ما اتصرفتش. اصرفها من شاشة الموظفين.",
      open: employees,
    });
  }
  if (a.payroll.missing_month) {
    out.push({
      kind: "warn",
      text: `كشف مرتبات ${showDate(a.payroll.missing_month)} ما اتسجلش`,
      detail: "الشهر خلص ومفيش كشف مرتبات ليه.",
      open: employees,
    });
  }
  return out;
}

function Alerts({ a, go }: { a: Dashboard; go: ScreenProps["go"] }) {
  const alerts = alertsOf(a, go);
  return (
    <div className="card alerts">
      <h3>تنبيهات</h3>
      {alerts.length === 0 ? (
        <div className="alert good">
          <Icon name="check" />
          <div className="alert-text">مفيش تنبيهات</div>
        </div>
      ) : (
        alerts.map((x) => (
          <button key={x.text} type="button" className={`alert ${x.kind}`} onClick={x.open}>
            <Icon name="alert" />
            <div>
              <div className="alert-text">{x.text}</div>
              <div className="muted alert-detail">
                <Mixed text={x.detail} />
              </div>
            </div>
          </button>
        ))
      )}
    </div>
  );
}

const STATUS_TAG: Record<string, string> = { paid: "tag good", partial: "tag warn", voided: "tag bad", unpaid: "tag" };

function Recent({ rows, openDoc }: { rows: Dashboard["recent"]; openDoc: (id: number) => void }) {
  return (
    <div className="card recent">
      <h3>آخر فواتير البيع</h3>
      {rows.length === 0 ? (
        <div className="muted">لسه مفيش فواتير بيع.</div>
      ) : (
        <table className="lines">
          <thead>
            <tr>
              <th>الرقم</th>
              <th>التاريخ</th>
              <th>العميل</th>
              <th className="num-h">الإجمالي</th>
              <th>الحالة</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((r) => (
              <tr key={r.id} className="clickable" onClick={() => openDoc(r.id)}>
                <td className="cell-num">{r.number}</td>
                <td className="cell-num">{showDate(r.date)}</td>
                <td>{r.party ?? "عميل نقدي"}</td>
                <td className="cell-num">{wholeAmount(r.total)}</td>
                <td>
                  <span className={STATUS_TAG[r.status] ?? "tag"}>{INVOICE_STATUS_NAMES[r.status] ?? r.status}</span>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}
