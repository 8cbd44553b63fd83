#pragma once
// Joins the window to the application core: the window's command calls go
// to the same dispatcher as varlo-ipc.
#include "app/dispatch/app.h"
#include "host/webhost/ipc.h"

IpcDispatch app_bridge(App& app);
