/*
 * Two components worked by name: the names registered with t.message are what a string sent by
 * StartMessages can reach, here MapLoad and InitLightmaps. The list goes out in order, to the
 * target or else to the sender's own object.
 */
#include "game/presentation/light_map.h"

#include "platform/render/renderer.h"

namespace {
const platform::TemplateRef kMap{"Map/M001"};
const char* const kLightmap = "LightMap/2";
}  // namespace

void LightMap::describe(platform::TypeBuilder<LightMap>& t) {
    t.message("MapLoad", &LightMap::MapLoad).message("InitLightmaps", &LightMap::InitLightmaps);
}

void LightMap::MapLoad() { engine().instantiate(kMap); }

void LightMap::InitLightmaps() {
    auto* renderer = engine().findSystem<platform::Renderer>();
    std::vector<std::shared_ptr<platform::Texture>> list;
    // Without a renderer the one entry is null and the list is not handed over, but the log line
    // is still written.
    list.push_back(renderer ? renderer->texture(kLightmap) : nullptr);
    engine().log().write("Lightmap Load");
    if (renderer) renderer->setLightmaps(std::move(list));
}

void StartMessages::describe(platform::TypeBuilder<StartMessages>& t) {
    t.field("target", &StartMessages::target).field("messages", &StartMessages::messages);
}

void StartMessages::onStart() {
    platform::GameObject* receiver = target ? target.get() : &gameObject();
    if (!receiver) return;
    for (const std::string& m : messages) engine().sendMessage(*receiver, m);
}
