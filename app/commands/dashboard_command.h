#pragma once
// The dashboard command: every figure of the start screen for a period.
#include "app/dispatch/dispatch.h"

// {from (optional: missing, null or "" from the beginning of the books), to}
Reply cmd_dashboard(const Call& call);
