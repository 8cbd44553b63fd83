// The one way a report screen asks for its report: the command runs whenever
// its inputs change, an answer that arrives after the inputs have changed
// again is dropped, and the answer is kept with the inputs it was asked for,
// so that a subtitle never names a period whose figures are not shown.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "../../client/invoke";

export type ReportState<I, A> =
  | { phase: "none" }
  | { phase: "bad-date" }
  | { phase: "error"; error: string }
  | { phase: "ready"; input: I; answer: A };

// `valid` false means a period field holds text that is not a date: nothing
// is asked, and the last statement is not shown either, since it answers
// other dates than the ones on screen.
export function useReport<I, A>(input: I, run: (input: I) => Promise<A>, valid = true): { state: ReportState<I, A>; reload: () => void } {
  const [state, setState] = useState<ReportState<I, A>>({ phase: "none" });
  const seq = useRef(0);
  const runRef = useRef(run);
  runRef.current = run;
  const inputRef = useRef(input);
  inputRef.current = input;
  const key = JSON.stringify(input);

  const ask = useCallback((what: I) => {
    const mine = ++seq.current;
    // Until the new answer comes the last one stays; an error does not.
    setState((s) => (s.phase === "ready" ? s : { phase: "none" }));
    runRef.current(what).then(
      (answer) => {
        if (mine === seq.current) setState({ phase: "ready", input: what, answer });
      },
      (e) => {
        if (mine === seq.current) setState({ phase: "error", error: errorText(e) });
      },
    );
  }, []);

  useEffect(() => {
    if (!valid) {
      seq.current++;
      setState({ phase: "bad-date" });
      return;
    }
    ask(inputRef.current);
  }, [key, valid, ask]);

  // Leaving the screen drops what is still on its way.
  useEffect(
    () => () => {
      seq.current++;
    },
    [],
  );

  const reload = useCallback(() => {
    if (valid) ask(inputRef.current);
  }, [valid, ask]);

  return { state, reload };
}

export const BAD_DATE = "التاريخ مش مفهوم";
