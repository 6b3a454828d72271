// How quarry components name a scene object in the log: its path of names from its root.
#pragma once
#include <string>

#include "platform/core/core.h"

namespace quarry {

// "Map/Makers/North" for an object North under Makers under the root Map.
inline std::string objectPath(const platform::GameObject& object) {
    std::string path = object.name;
    for (const platform::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace quarry
