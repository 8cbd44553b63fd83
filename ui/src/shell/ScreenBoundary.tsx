import { Component, type ReactNode } from "react";
import { errorText } from "../client/invoke";
import { Message } from "../widgets/Message";

// A screen that fails while it draws shows its error in its own place; the
// menu and the top bar stay usable, and the next screen starts afresh (the
// shell gives every screen its own boundary).
export class ScreenBoundary extends Component<{ children: ReactNode }, { error: unknown }> {
  state: { error: unknown } = { error: null };

  static getDerivedStateFromError(error: unknown) {
    return { error: error ?? "خطأ" };
  }

  render() {
    if (this.state.error !== null)
      return (
        <div className="screen">
          {/* A failure thrown without words still shows as one. */}
          <Message tone="error" block className="screen-failed" text={errorText(this.state.error) || "خطأ"} />
        </div>
      );
    return this.props.children;
  }
}
