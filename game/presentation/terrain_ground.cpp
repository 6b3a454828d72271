/*
 * Copies the heights a terrain draws into a collider on the same object, once, at creation; later
 * changes to the drawn data are not followed.
 */
#include "game/presentation/terrain_ground.h"

#include "platform/physics/physics.h"
#include "platform/render/render.h"

void TerrainGround::onCreate() {
    auto* drawn = getComponent<platform::TerrainRenderer>();
    if (!drawn) {
        log("TerrainGround on '" + gameObject().name + "' has no TerrainRenderer to follow");
        return;
    }
    const platform::TerrainData& data = drawn->data();
    platform::Heightfield ground;
    ground.size = {data.size.x, data.size.z};
    // A side of 4 cells has 5 samples, edges included.
    ground.resolution = data.resolution + 1;  // cells per side there, samples per side here
    ground.heights.reserve(data.heights.size());
    // Stored heights are fractions of the terrain's height: 0.5 with size.y 40 becomes 20 units.
    for (float h : data.heights) ground.heights.push_back(h * data.size.y);
    auto* collider = getComponent<platform::TerrainCollider>();
    if (!collider) collider = gameObject().addComponent<platform::TerrainCollider>();
    collider->setHeightfield(std::move(ground));
}
