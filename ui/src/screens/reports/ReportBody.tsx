import type { ReactNode } from "react";
import { ReportCard } from "../../report/ReportCard";
import type { ReportSpec } from "../../report/spec";
import { Message } from "../../widgets/Message";
import { BAD_DATE, type ReportState } from "./loader";

// Where the statement stands: the card, or in its place the reason there is
// none. A failed or unreadable request never leaves an older statement that
// could be printed as if it were the one asked for.
export function ReportBody<I, A>({
  state,
  build,
  onOpenDoc,
  above,
  wide,
}: {
  state: ReportState<I, A>;
  build: (answer: A, input: I) => ReportSpec;
  onOpenDoc?: (id: number) => void;
  // Lines about the shown statement, such as a difference, drawn over it.
  above?: (answer: A, input: I) => ReactNode;
  wide?: boolean;
}) {
  if (state.phase === "bad-date") return <Message tone="error" block text={BAD_DATE} />;
  if (state.phase === "error") return <Message tone="error" block text={state.error} />;
  if (state.phase !== "ready") return null;
  const card = <ReportCard spec={build(state.answer, state.input)} onOpenDoc={onOpenDoc} />;
  return (
    <>
      {above ? above(state.answer, state.input) : null}
      {wide ? <div className="wide-report">{card}</div> : card}
    </>
  );
}
