#include "game/presentation/terrain_ground.h"

#include <algorithm>

#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace {

// The renderer draws `ground`: the same grid, its samples as shares of the highest one.
void drawGround(platform::TerrainRenderer& drawn, const platform::Heightfield& ground) {
    std::vector<float> samples = ground.samples();
    float top = *std::max_element(samples.begin(), samples.end());
    if (top <= 0) top = 1;  // flat or sunken ground: the samples as they are
    drawn.size = {ground.size.x, top, ground.size.y};
    drawn.resolution = ground.resolution - 1;  // samples per side there, cells per side here
    drawn.heights.clear();
    drawn.heights.reserve(samples.size());
    for (float h : samples) drawn.heights.push_back(h / top);
}

// The collider (added when missing) takes the heights the renderer draws.
void groundFromDrawing(platform::TerrainRenderer& drawn, platform::TerrainCollider* collider) {
    const platform::TerrainData& data = drawn.data();
    platform::Heightfield ground;
    ground.size = {data.size.x, data.size.z};
    ground.resolution = data.resolution + 1;  // cells per side there, samples per side here
    ground.heights.reserve(data.heights.size());
    for (float h : data.heights) ground.heights.push_back(h * data.size.y);
    if (!collider) collider = drawn.gameObject().addComponent<platform::TerrainCollider>();
    collider->setHeightfield(std::move(ground));
}

}  // namespace

void TerrainGround::onCreate() {
    auto* drawn = getComponent<platform::TerrainRenderer>();
    if (!drawn) {
        log("TerrainGround on '" + gameObject().name + "' has no TerrainRenderer to follow");
        return;
    }
    auto* collider = getComponent<platform::TerrainCollider>();
    if (!collider || collider->heightfield().heights.empty()) return groundFromDrawing(*drawn, collider);
    if (platform::Status valid = collider->heightfield().validate(); !valid) {
        log("TerrainGround on '" + gameObject().name + "': its heightfield cannot be drawn: " + valid.error());
        return;
    }
    drawGround(*drawn, collider->heightfield());
}
