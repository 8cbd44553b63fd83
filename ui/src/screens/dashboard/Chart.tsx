// Twelve months of net sales as columns, drawn here in SVG, or as a table.
import { useState } from "react";
import type { Dashboard } from "../../client/commands";
import { monthAndYear, monthName, scaleTop, share, shortAxis, wholeAmount } from "./figures";

type Month = Dashboard["months"][number];

const W = 720;
const H = 260;
// Room for the scale's labels on the start side, which is the right. The
// drawing inherits the page's right-to-left direction, so a text anchored at
// its start has its right edge at x.
const AXIS = 56;
const TOP = 24;
const BOTTOM = 30;
const PLOT_H = H - TOP - BOTTOM;
const PLOT_W = W - AXIS - 8;

export function MonthChart({ months }: { months: Month[] }) {
  const [asTable, setAsTable] = useState(false);
  const [hover, setHover] = useState<number | null>(null);
  return (
    <div className="card dash-chart">
      <div className="card-head">
        <h3>صافي المبيعات بالشهر</h3>
        <span className="muted">آخر 12 شهر</span>
        <span className="spacer" />
        <button type="button" className="link" onClick={() => setAsTable((t) => !t)}>
          {asTable ? "رسم" : "جدول"}
        </button>
      </div>
      {asTable ? <MonthTable months={months} /> : <Bars months={months} hover={hover} setHover={setHover} />}
    </div>
  );
}

function MonthTable({ months }: { months: Month[] }) {
  return (
    <table className="lines">
      <thead>
        <tr>
          <th>الشهر</th>
          <th className="num-h">صافي المبيعات</th>
          <th className="num-h">مجمل الربح</th>
          <th className="num-h">الهامش</th>
        </tr>
      </thead>
      <tbody>
        {months.map((m) => (
          <tr key={m.month}>
            <td>{monthAndYear(m.month)}</td>
            <td className="cell-num">{wholeAmount(m.net_sales)}</td>
            <td className="cell-num">{wholeAmount(m.gross_profit)}</td>
            <td className="cell-num">{share(m.gross_profit, m.net_sales)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Bars({ months, hover, setHover }: { months: Month[]; hover: number | null; setHover: (i: number | null) => void }) {
  const top = scaleTop(Math.max(0, ...months.map((m) => m.net_sales / 100)));
  const n = Math.max(months.length, 1);
  const col = PLOT_W / n;
  // The oldest month stands at the start of the line, which is the right.
  const colX = (i: number) => W - AXIS - 8 - (i + 1) * col;
  const y = (pounds: number) => TOP + PLOT_H - Math.max(0, pounds / top) * PLOT_H;
  const newest = months.length - 1;
  return (
    <div className="chart-wrap">
      <svg className="chart" viewBox={`0 0 ${W} ${H}`} role="group" aria-label="صافي المبيعات بالشهر">
        {[0, 0.25, 0.5, 0.75, 1].map((f) => (
          <g key={f} className="grid-line">
            <line x1={0} x2={W - AXIS} y1={y(f * top)} y2={y(f * top)} />
            <text x={W - 4} y={y(f * top) + 4} textAnchor="start" className="axis-label">
              {shortAxis(f * top)}
            </text>
          </g>
        ))}
        {months.map((m, i) => {
          const x = colX(i);
          const barW = Math.min(col * 0.6, 38);
          const by = y(m.net_sales / 100);
          const label = `${monthAndYear(m.month)}: صافي المبيعات ${wholeAmount(m.net_sales)}، مجمل الربح ${wholeAmount(m.gross_profit)}`;
          return (
            <g
              key={m.month}
              className={hover === i ? "chart-col hover" : "chart-col"}
              tabIndex={0}
              role="img"
              aria-label={label}
              onMouseEnter={() => setHover(i)}
              onMouseLeave={() => setHover(null)}
              onFocus={() => setHover(i)}
              onBlur={() => setHover(null)}
            >
              <rect className="col-hit" x={x} y={TOP} width={col} height={PLOT_H} />
              <rect className="bar" x={x + (col - barW) / 2} y={by} width={barW} height={TOP + PLOT_H - by} rx={3} />
              <text className="month-label" x={x + col / 2} y={H - 10} textAnchor="middle">
                {monthName(m.month)}
              </text>
              {i === newest && hover === null && m.net_sales > 0 ? (
                <text className="bar-value" x={x + col / 2} y={by - 6} textAnchor="middle">
                  {shortAxis(m.net_sales / 100)}
                </text>
              ) : null}
            </g>
          );
        })}
      </svg>
      {hover !== null && months[hover] ? <Tip m={months[hover]} i={hover} n={n} left={(colX(hover) / W) * 100} width={(col / W) * 100} /> : null}
    </div>
  );
}

// The tip of a column at the start stays on its start side, at the end on
// its end side, so that it never leaves the card.
function Tip({ m, i, n, left, width }: { m: Month; i: number; n: number; left: number; width: number }) {
  const style =
    i < 3
      ? { right: `${100 - left - width}%` }
      : i >= n - 3
        ? { left: `${left}%` }
        : { left: `${left + width / 2}%`, transform: "translateX(-50%)" };
  return (
    <div className="chart-tip" style={style}>
      <b>{monthAndYear(m.month)}</b>
      <div>
        صافي المبيعات <span className="num">{wholeAmount(m.net_sales)}</span>
      </div>
      <div>
        مجمل الربح <span className="num">{wholeAmount(m.gross_profit)}</span>
      </div>
      <div>
        الهامش <span className="num">{share(m.gross_profit, m.net_sales)}</span>
      </div>
    </div>
  );
}
