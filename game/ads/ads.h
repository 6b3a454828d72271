// game/ads — the two ad services' components: AdManager (the first service's banner, from the
// main menu on, and the hunts' interstitials), AdsManager (the second service's interstitial
// and rewarded video, and the 1000-gold grant for a video watched to its end) and ShowVideoAd
// (the free-gold button, which also shows whether a video is loaded or on its way).
// Uses: platform/core, platform/ads (the services), platform/codec (the MD5 digest of the
// device's id that names it as a test device), game/save (the record the grant goes to).
// Never touches: hunt rules; it grants gold only through the data manager.
#pragma once
#include "game/ads/ad_manager.h"
#include "game/ads/ads_manager.h"
