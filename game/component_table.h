// game — every component type the game's scene data can name.
#pragma once

namespace platform {
class Registry;
}

// Registers the platform's and the game's component types, the one table scene data reads.
void registerComponents(platform::Registry& registry);
