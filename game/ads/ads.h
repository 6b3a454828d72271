// game/ads — the two ad services' components.
// Uses: platform/core; the ad service layer (platform) once it exists.
// Never touches: hunt rules; it grants gold only through the data manager.
#pragma once
#include "game/ads/ad_manager.h"
