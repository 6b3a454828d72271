// Singleton<T>: the generic accessor through which every scene reaches the one live T
// (the data manager), finding it in the loaded scenes or making it on demand.
#pragma once
#include <string>

#include "platform/core/core.h"

template <class T>
class Singleton : public platform::Component {
public:
    // The live T of `engine`: the remembered one while it lives, else the first active T of
    // the loaded scenes, else a new object "_" + T's name that survives scene changes.
    static T* Instance(platform::Engine& engine) {
        T* live = instance.in(engine);
        if (!live) {
            instance = platform::Ref<T>(engine.world().template findComponent<T>());
            live = instance.get();
        }
        if (!live) {
            const std::string& typeName = engine.registry().template ensure<T>().name;
            platform::GameObject* holder = engine.createObject("_" + typeName);
            holder->markSurviveSceneChanges();
            live = holder->addComponent<T>();
            instance = platform::Ref<T>(live);
        }
        return live;
    }

    // The app is quitting: forget the live T.
    void onQuit() override { instance.reset(); }

private:
    static inline platform::Ref<T> instance;
};
