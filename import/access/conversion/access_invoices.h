#pragma once
// The Access invoices turned into trade documents waiting to be posted: the
// lines checked against their totals, negative lines split off into a
// return of the same day, and the cents Access lost to its four decimals
// absorbed into the invoice discount so that the total is the shop's own.
#include "import/access/conversion/access_work.h"
#include "ledger/core/error.h"

// Sales with their lines, then purchases with theirs.
Status access_invoices(AccessWork& w);
