import { Component, type ReactNode } from "react";
import { errorText } from "../client/invoke";
import { Mixed } from "../widgets/Mixed";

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
          <div className="error screen-failed">
            <Mixed text={errorText(this.state.error)} />
          </div>
        </div>
      );
    return this.props.children;
  }
}
