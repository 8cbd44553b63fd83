import { ltrRuns } from "../format/bidi";

// A text of the program's or the user's, Arabic with figures, codes, dates
// or Latin words inside, each of those set in its own direction.
export function Mixed({ text }: { text: string | null | undefined }) {
  if (!text) return null;
  return (
    <>
      {ltrRuns(text).map((r, i) =>
        r.ltr ? (
          <bdi key={i} dir="ltr">
            {r.text}
          </bdi>
        ) : (
          r.text
        ),
      )}
    </>
  );
}

// A whole text that reads left to right (a path, a file name, a number),
// set apart from the Arabic around it.
export function Ltr({ text, className }: { text: string | null | undefined; className?: string }) {
  if (!text) return null;
  return (
    <bdi dir="ltr" className={className}>
      {text}
    </bdi>
  );
}
