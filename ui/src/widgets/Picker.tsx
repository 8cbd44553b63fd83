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
  // The query whose answer the list shows, and the changes of the text, so
  // that Enter knows whether the list is the answer to what is typed.
  const shownFor = useRef<string | null>(null);
  const edits = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => setText(value), [value]);

  // Runs a search now; answers its matches, or null when a later search or
  // a failure leaves the list as it was.
  const runSearch = (q: string): Promise<T[] | null> => {
    clearTimeout(timer.current);
    const mine = ++seq.current;
    return searchRef.current(q).then(
      (found) => {
        if (mine !== seq.current) return null;
        shownFor.current = q;
        setMatches(found);
        setHi(0);
        setNone(found.length === 0);
        return found;
      },
      // A failed search keeps the list as it was.
      () => null,
    );
  };
  const runRef = useRef(runSearch);
  runRef.current = runSearch;

  useEffect(() => {
    if (!open) setNone(false);
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const q = text === value ? "" : text;
    timer.current = setTimeout(() => void runRef.current(q), PICKER_DELAY_MS);
    return () => clearTimeout(timer.current);
  }, [open, text, value]);

  const pick = (m: T) => {
    onPick(m);
    setText(nameOf(m));
    setOpen(false);
  };

  // Enter before the search for the typed text has answered: it runs at once
  // and its first match is picked, unless the text changes meanwhile or
  // Escape drops it. The pick stands when the focus has moved on in between.
  // A list that is not the answer to the text is never picked from.
  const query = text === value ? "" : text;
  const enterNow = () => {
    const typed = edits.current;
    void runSearch(query).then((found) => {
      if (found === null || typed !== edits.current) return;
      if (found.length > 0) pick(found[0]);
    });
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
    } else if (e.key === "Enter" && open && shownFor.current !== query) {
      if (query === "") return;
      e.preventDefault();
      e.stopPropagation();
      enterNow();
    } else if (e.key === "Enter" && open && matches[hi] !== undefined) {
      e.preventDefault();
      e.stopPropagation();
      pick(matches[hi]);
    } else if (e.key === "Escape") {
      edits.current++;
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
          edits.current++;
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
