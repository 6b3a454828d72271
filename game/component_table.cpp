// The one table that maps every component name a scene or template file can use to its code.
#include "game/component_table.h"

#include "platform/core/core.h"
#include "platform/physics/physics.h"

void registerComponents(platform::Registry& registry) {
    // platform/physics
    registry.add<platform::Rigidbody>("Rigidbody");
    registry.add<platform::BoxCollider>("BoxCollider");
    registry.add<platform::SphereCollider>("SphereCollider");
    registry.add<platform::CapsuleCollider>("CapsuleCollider");
    registry.add<platform::MeshCollider>("MeshCollider");
    registry.add<platform::TerrainCollider>("TerrainCollider");
    registry.add<platform::CharacterMover>("CharacterMover");
    registry.add<platform::Body2D>("Body2D");
}
