#pragma once
// The handlers of commands whose work is not built yet: each reads what its
// permission depends on, passes the check of its row, and answers
// "الأمر ده لسه مش متاح".
#include "app/dispatch.h"

Reply cmd_pending(const Call& call);
// trade_post: the code follows from the kind of `doc`.
Reply cmd_pending_trade_post(const Call& call);
// voucher_post: the code follows from the type of `voucher`.
Reply cmd_pending_voucher_post(const Call& call);
