/*
 * Picks the permission a posting needs from its trade kind or voucher type; a trade value outside
 * the four listed kinds falls through to `admin`.
 */
#include "app/dispatch/post_permission.h"

Permission trade_post_permission(TradeKind kind) {
  switch (kind) {
    case TradeKind::Sale:
    case TradeKind::SaleReturn: return Permission::sales;
    case TradeKind::Purchase:
    case TradeKind::PurchaseReturn: return Permission::purchases;
  }
  return Permission::admin;
}

Permission voucher_post_permission(VoucherType type) {
  return type == VoucherType::CustomerReceipt ? Permission::receipts : Permission::treasury;
}
