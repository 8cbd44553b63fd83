import { useEffect, useRef, useState, type InputHTMLAttributes } from "react";
import { readDate, showDate } from "../format/dates";

type Props = Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange"> & {
  value: string;
  onChange: (value: string) => void;
};

// What a keystroke reports: "" for a blank field, the date read, or else the
// text as typed, which the screen or the back end then refuses.
export function dateInputValue(text: string): string {
  if (text.trim() === "") return "";
  return readDate(text) ?? text;
}

export function DateInput({ value, onChange, className, onBlur, onMouseDown, ...rest }: Props) {
  const [text, setText] = useState(() => showDate(value));
  const reported = useRef(value);

  useEffect(() => {
    if (value !== reported.current) {
      reported.current = value;
      setText(showDate(value));
    }
  }, [value]);

  const bad = text.trim() !== "" && readDate(text) === null;
  const cls = ["num", "date", bad ? "bad" : "", className ?? ""].filter(Boolean).join(" ");
  return (
    <input
      {...rest}
      type="text"
      dir="ltr"
      className={cls}
      placeholder="يوم/شهر/سنة"
      title="مثلاً 21/12/2026 أو 21/12"
      value={text}
      onChange={(e) => {
        setText(e.target.value);
        const v = dateInputValue(e.target.value);
        reported.current = v;
        onChange(v);
      }}
      onMouseDown={(e) => {
        onMouseDown?.(e);
        // A click that brings the focus takes the whole date, as Tab does, so
        // that what is typed next replaces it rather than landing inside it.
        // Once the field has the focus a click places the caret as usual.
        const input = e.currentTarget;
        if (e.button !== 0 || document.activeElement === input) return;
        e.preventDefault();
        input.focus();
        input.select();
      }}
      onBlur={(e) => {
        const iso = readDate(text);
        if (iso) setText(showDate(iso));
        onBlur?.(e);
      }}
    />
  );
}
