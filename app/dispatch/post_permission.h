#pragma once
// The permission of a posting command that depends on what is posted.
#include "app/dispatch/permission.h"
#include "ledger/core/records.h"

// Sales and sales returns need `sales`; purchases and purchase returns `purchases`.
Permission trade_post_permission(TradeKind kind);
// A customer receipt needs `receipts`; every other voucher type `treasury`.
Permission voucher_post_permission(VoucherType type);
