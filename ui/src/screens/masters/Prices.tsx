// The price list: a printable report of sale prices with and without VAT.
import { useEffect, useState } from "react";
import { api, type Item } from "../../client/commands";
import { errorText } from "../../client/invoke";
import { today } from "../../format/dates";
import { ReportCard } from "../../report/ReportCard";
import type { ScreenProps } from "../../shell/screens";
import { Icon } from "../../widgets/Icon";
import { Message } from "../../widgets/Message";
import { pricesSpec } from "./figures";

export function PricesScreen({ info, can }: ScreenProps) {
  const mayCost = can("inventory");
  const [items, setItems] = useState<Item[] | null>(null);
  const [error, setError] = useState("");
  const [search, setSearch] = useState("");
  const [byCode, setByCode] = useState(false);
  const [services, setServices] = useState(true);
  const [pricedOnly, setPricedOnly] = useState(true);
  const [balance, setBalance] = useState(false);
  const [costs, setCosts] = useState(false);

  useEffect(() => {
    let live = true;
    api.items().then(
      (r) => live && setItems(r),
      (e) => live && setError(errorText(e)),
    );
    return () => {
      live = false;
    };
  }, []);

  const box = (label: string, on: boolean, set: (v: boolean) => void, title?: string) => (
    <label className="check-row" title={title}>
      <input type="checkbox" checked={on} onChange={(e) => set(e.target.checked)} />
      {label}
    </label>
  );

  return (
    <div className="screen">
      <div className="toolbar no-print">
        <div className="search">
          <Icon name="search" />
          <input type="text" autoFocus style={{ width: 240 }} placeholder="بحث بالاسم أو الكود" value={search} onChange={(e) => setSearch(e.target.value)} />
        </div>
        <select title="الترتيب" value={byCode ? "code" : "name"} onChange={(e) => setByCode(e.target.value === "code")}>
          <option value="name">بالاسم</option>
          <option value="code">بالكود</option>
        </select>
        {box(" الخدمات", services, setServices)}
        {box(" اللي ليها سعر بس", pricedOnly, setPricedOnly)}
        {box(" الرصيد", balance, setBalance)}
        {mayCost ? box(" التكلفة والهامش (داخلي)", costs, setCosts, "للاستخدام الداخلي: ماتطبعهاش للعميل") : null}
      </div>
      <Message tone="error" block text={error} />
      {items ? (
        <ReportCard
          spec={pricesSpec(items, { search, byCode, services, pricedOnly, balance, costs: mayCost && costs, vatBp: info.vat_bp, today: today() })}
        />
      ) : null}
    </div>
  );
}
