#pragma once
// The handler of commands whose work is not built yet: it passes the check
// of the command's row and answers "الأمر ده لسه مش متاح".
#include "app/dispatch/dispatch.h"

Reply cmd_pending(const Call& call);
