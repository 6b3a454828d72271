// game/ads — the ad services' components.
// Owns: AdManager, the first service's component (with no service layer yet, it shows nothing).
// Uses: platform/core.
// Never touches: hunt rules; it grants gold only through the data manager.
// Next: the ad service layer in platform/ (its system joins the slot in platform/systems), the
// first service's banners and interstitials, the second service's rewarded videos.
#pragma once
#include "game/ads/ad_manager.h"
