// LightMap: puts the baked map piece "Map/M001" into the scene and lights it with the stored
// lightmap "LightMap/2" instead of live lights. Its two operations are named messages; a
// scene asks for them (for example through StartMessages).
#pragma once
#include <string>
#include <vector>

#include "platform/core/core.h"

class LightMap : public platform::Component {
public:
    static void describe(platform::TypeBuilder<LightMap>& t);
    // Makes a copy of the template "Map/M001" at its stored position and rotation.
    void MapLoad();
    // Installs a lightmap list of one entry, the stored texture "LightMap/2"; logs "Lightmap Load".
    void InitLightmaps();
};

// Sends named messages to an object when first activated, in the order listed: the way a
// scene runs operations that no button or rule calls (LightMap's MapLoad, InitLightmaps).
class StartMessages : public platform::Component {
public:
    platform::ObjectRef target;         // receiver; empty: this object
    std::vector<std::string> messages;  // method names, sent with no argument

    static void describe(platform::TypeBuilder<StartMessages>& t);
    void onStart() override;
};
