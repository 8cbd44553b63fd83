import { useEffect, useRef, useState, type ReactNode } from "react";
import { api, type Item, type Party } from "../client/commands";
import { formatMoney } from "../format/numbers";

export const PICKER_DELAY_MS = 150;

interface PickerProps<T> {
  value: string;
  search: (q: string) => Promise<T[]>;
  nameOf: (match: T) => string;
  keyOf: (match: T) => string | number;
  renderMatch: (match: T) => ReactNode;
  onPick: (match: T) => void;
  placeholder?: string;
  autoFocus?: boolean;
  className?: string;
}

// A text input with a list of matches from the back end. A typed text that
// is not picked is dropped when the input loses the focus.
export function Picker<T>({ value, search, nameOf, keyOf, renderMatch, onPick, placeholder, autoFocus, className }: PickerProps<T>) {
  const [text, setText] = useState(value);
  const [open, setOpen] = useState(false);
  const [matches, setMatches] = useState<T[]>([]);
  const [hi, setHi] = useState(0);
  // The latest answer was empty: the field says so until the list closes.
  const [none, setNone] = useState(false);
  const seq = useRef(0);
  const searchRef = useRef(search);
  searchRef.current = search;

  useEffect(() => setText(value), [value]);

  useEffect(() => {
    if (!open) setNone(false);
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const q = text === value ? "" : text;
    const timer = setTimeout(() => {
      const mine = ++seq.current;
      searchRef.current(q).then(
        (found) => {
          if (mine !== seq.current) return;
          setMatches(found);
          setHi(0);
          setNone(found.length === 0);
        },
        () => {
          // A failed search keeps the list as it was.
        },
      );
    }, PICKER_DELAY_MS);
    return () => clearTimeout(timer);
  }, [open, text, value]);

  const pick = (m: T) => {
    onPick(m);
    setText(nameOf(m));
    setOpen(false);
  };

  const onKeyDown = (e: React.KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "ArrowDown") {
      e.preventDefault();
      e.stopPropagation();
      if (open) setHi((h) => Math.max(0, Math.min(h + 1, matches.length - 1)));
      setOpen(true);
    } else if (e.key === "ArrowUp") {
      e.preventDefault();
      e.stopPropagation();
      setHi((h) => Math.max(h - 1, 0));
    } else if (e.key === "Enter" && open && matches[hi] !== undefined) {
      e.preventDefault();
      e.stopPropagation();
      pick(matches[hi]);
    } else if (e.key === "Escape") {
      setOpen(false);
      setText(value);
    }
  };

  return (
    <div className={className ? `picker ${className}` : "picker"}>
      <input
        type="text"
        value={text}
        placeholder={placeholder}
        autoFocus={autoFocus}
        onChange={(e) => {
          setText(e.target.value);
          setOpen(true);
        }}
        onFocus={(e) => {
          e.target.select();
          setOpen(true);
        }}
        onBlur={() => {
          setOpen(false);
          setText(value);
        }}
        onKeyDown={onKeyDown}
      />
      {open && matches.length > 0 ? (
        <div className="picker-list" role="listbox">
          {matches.map((m, i) => (
            <div
              key={keyOf(m)}
              role="option"
              aria-selected={i === hi}
              className={i === hi ? "hi" : undefined}
              onMouseDown={(e) => {
                e.preventDefault();
                pick(m);
              }}
              onMouseEnter={() => setHi(i)}
            >
              {renderMatch(m)}
            </div>
          ))}
        </div>
      ) : null}
      {open && none ? (
        <div className="picker-none" role="status">
          مفيش نتيجة
        </div>
      ) : null}
    </div>
  );
}

export type PartyMatch = Party;

export function PartyPicker({ kind, value, onPick, autoFocus }: { kind: "customer" | "supplier"; value: string; onPick: (p: PartyMatch) => void; autoFocus?: boolean }) {
  return (
    <Picker<PartyMatch>
      value={value}
      search={(q) => api.parties(kind, q)}
      nameOf={(p) => p.name}
      keyOf={(p) => p.id}
      renderMatch={(p) => (
        <>
          {p.name} <span className="muted">{p.code}</span>
        </>
      )}
      onPick={onPick}
      autoFocus={autoFocus}
      placeholder={kind === "customer" ? "اكتب جزء من اسم العميل" : "اكتب جزء من اسم المورد"}
    />
  );
}

export type ItemMatch = Item;

export function ItemPicker({ value, onPick, autoFocus }: { value: string; onPick: (i: ItemMatch) => void; autoFocus?: boolean }) {
  return (
    <Picker<ItemMatch>
      value={value}
      search={(q) => api.searchItems(q)}
      nameOf={(i) => i.name}
      keyOf={(i) => i.id}
      renderMatch={(i) => (
        <>
          {i.name}{" "}
          <span className="muted">
            {formatMoney(i.sale_price)} / {i.unit}
          </span>
        </>
      )}
      onPick={onPick}
      autoFocus={autoFocus}
      placeholder="اكتب جزء من اسم الصنف"
    />
  );
}
