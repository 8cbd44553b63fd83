#pragma once
// The fixed-asset commands: the register and the schedule, saving an asset,
// posting the depreciation, disposing of an asset, and the start rule of new
// assets.
#include "app/dispatch/dispatch.h"

Reply cmd_assets_register(const Call& call);
Reply cmd_assets_schedule(const Call& call);
Reply cmd_asset_save(const Call& call);
Reply cmd_depreciation_post(const Call& call);
Reply cmd_asset_dispose(const Call& call);
Reply cmd_set_dep_same_month(const Call& call);
