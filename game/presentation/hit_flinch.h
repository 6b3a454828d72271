// HitFlinch: a hunted target starts when a hit costs it health, then walks on. On each such
// hit the Animation clip `clip` is faded in from its start; once it has run, the Animation's
// default clip is faded back. It only watches the target's health (Status), never changes it.
#pragma once
#include <string>

#include "platform/anim/anim.h"
#include "platform/core/core.h"

class Status;

class HitFlinch : public platform::Component {
public:
    std::string clip = "Flinch";  // the clip a hit plays
    float fade = 0.05f;           // seconds the flinch takes to come in

    static void describe(platform::TypeBuilder<HitFlinch>& t) {
        t.field("clip", &HitFlinch::clip).field("fade", &HitFlinch::fade);
    }

    void onStart() override;
    void onFrame() override;

private:
    // Starts the flinch over, however far a running one has come.
    void flinch(platform::Animation& animation);
    // Fades back to the default clip once the flinch has run.
    void settle(platform::Animation& animation);

    platform::Ref<Status> status_;
    platform::Ref<platform::Animation> animation_;
    int lastHp_ = 0;          // the health seen on the last frame
    bool flinching_ = false;  // the flinch clip is on
};
