// Materials: how a renderer paints its mesh. Held by value in each renderer, so changing one
// renderer's colour never repaints another; scene data and game fields copy them whole.
#pragma once
#include <memory>
#include <string>

#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace platform {

class Texture;

struct Material {
    Color color = Color::white();
    std::string texture;             // a stored texture ("Props/Bark"), empty for none
    bool lit = true;                 // false: the colour as it is, no sun or lights
    bool transparent = false;        // alpha-blended, drawn after the opaque ones, back to front
    std::shared_ptr<Texture> image;  // a texture made in code; wins over `texture`

    static void describe(StructBuilder<Material>& s) {
        s.field("color", &Material::color).field("texture", &Material::texture);
        s.field("lit", &Material::lit).field("transparent", &Material::transparent);
    }
};

}  // namespace platform
