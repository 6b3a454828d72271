// Reads scene and template files (JSON under assets/scenes and assets/templates) into
// staged scene objects. Bad data stops the whole load with one error naming the file, the
// object, the component and the field; nothing of a failed load stays in the world.
//
// An object:  { "name": "Gun", "tag": "Player", "layer": 8, "active": true,
//               "position": [0, 1.6, 0], "rotation": [pitch, yaw, roll], "scale": [1, 1, 1],
//               "components": [ { "type": "Gun", "enabled": true, "damage": 40 } ],
//               "children": [ ... ],
//               "template": "Weapons/M24",    -- a copy of a template, then the keys above applied
//               "overrides": [ { "object": "Scope/Lens", "components": [ { "type": "Lens", "zoom": 4 } ] } ] }
//                 -- on a copy only: each entry names an object below the copy's root ("object"
//                    left out: the root itself); a listed type the object has takes the given
//                    fields over the template's, a type it lacks is added as in "components"
// A scene file: { "objects": [ ... ] }.  A template file: one object.
// References to objects are paths of names from a root of the same file ("Canvas/Pause/Resume").
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace platform {

class DataNode;
class Engine;
class GameObject;

class SceneLoader {
public:
    // Deepest nesting of objects a file may hold, far beyond any real scene.
    static constexpr int kMaxObjectDepth = 256;

    explicit SceneLoader(Engine& engine);
    ~SceneLoader();

    // Staged roots of the scene `name`, or the error that stopped the load.
    Result<std::vector<GameObject*>> buildScene(const std::string& name);
    // Staged copy of the template at `path`, under `parent` when given.
    Result<GameObject*> buildTemplate(const std::string& path, GameObject* parent);
    bool sceneExists(const std::string& name) const;
    bool templateExists(const std::string& path);

private:
    // The reading itself, over the JSON library, which only this folder's .cpp files include.
    struct Impl;
    // A node over `value`, a value of the JSON library (DataNode lets the loader alone make one).
    static DataNode node(const void* value);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
