// How quarry components name a scene object in the log (its path of names from its root),
// and how one with bad scene data steps aside.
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

// Says in the log why `component` cannot run with its scene data and takes it out of the
// scene at once: disabled first, so it gets no per-frame call in the frame it goes.
inline void standAside(platform::Component& component, const std::string& line) {
    component.log(line);
    component.setEnabled(false);
    component.engine().remove(component);
}

}  // namespace quarry
