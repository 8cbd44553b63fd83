#pragma once
// The program's window: one GTK window with the web view that shows the
// embedded interface, answers its scheme and runs the event loop.
#include <string>

#include "host/updater/restart.h"
#include "host/webhost/app_config.h"
#include "host/webhost/ipc.h"

struct WindowOptions {
  bool automation = false;  // WebKitWebDriver may drive the window (test builds only)
  std::string print_to;     // with automation: print silently to this PDF file
};

struct Window;
typedef struct _WebKitWebView WebKitWebView;

// Creates and shows the window (GTK must be initialised) and starts loading
// the page; window_close destroys it.
Window* window_open(const AppConfig& cfg, IpcDispatch dispatch, const ProgramImage& image, const WindowOptions& opts);
WebKitWebView* window_view(Window* w);
void window_close(Window* w);

// Creates the window and runs the event loop until it closes; the exit status.
int window_run(const AppConfig& cfg, IpcDispatch dispatch, const ProgramImage& image, const WindowOptions& opts);
