// The one table that maps every component name a scene or template file can use to its code.
#include "game/component_table.h"

#include "platform/core/core.h"
#include "platform/render/render.h"

void registerComponents(platform::Registry& registry) {
    // platform/render: what the player sees
    registry.add<platform::Camera>("Camera");
    registry.add<platform::MeshRenderer>("MeshRenderer");
    registry.add<platform::TerrainRenderer>("TerrainRenderer");
    registry.add<platform::SpriteRenderer>("SpriteRenderer");
    registry.add<platform::ParticleSystem>("ParticleSystem");
    registry.add<platform::Light>("Light");
    registry.add<platform::RenderSettings>("RenderSettings");
    registry.add<platform::Spinner>("Spinner");
}
