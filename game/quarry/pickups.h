// The player's side of the map: ammunition pickups dropped near the player, the player's
// contacts (a pickup refills, a monster ends the hunt), the jump, and objects that face the player.
#pragma once
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace platform {
class CharacterMover;
}

// Item_Maker: drops an ammunition pickup at one of its first three drop points at a fixed
// rhythm while the hunt is being played.
class Item_Maker : public platform::Component {
public:
    float regen_time = 0;                       // seconds between two pickups
    platform::TemplateRef item_bullet;          // the pickup template (tag "item_bullet")
    std::vector<platform::ObjectRef> pos_bullet;  // drop points; the first three are used

    static constexpr int kDropPoints = 3;

    static void describe(platform::TypeBuilder<Item_Maker>& t);
    void onStart() override;
    void onFrame() override;

private:
    float regen_time_r1 = 0;
};

// item_bullet: marks an ammunition pickup; the player's contact does the work.
class item_bullet : public platform::Component {
public:
    static void describe(platform::TypeBuilder<item_bullet>&) {}
};

// player_script: on the player's object. A pickup it touches adds 4 to the hunt's ammunition
// with a sound and goes; a monster it touches ends the hunt.
class player_script : public platform::Component {
public:
    platform::AudioClipRef sfx_ammoget;  // played when a pickup is collected

    static constexpr int kAmmoPerPickup = 4;

    static void describe(platform::TypeBuilder<player_script>& t);
    void onTriggerBegin(const platform::Contact& contact) override;
    void onCollisionBegin(const platform::Contact& contact) override;

private:
    void touched(const platform::Contact& contact);
};

// Jump_Player: lifts a player walked by the character mover; each physics step of a jump
// rises one step time less than the one before.
class Jump_Player : public platform::Component {
public:
    float jump_height = 0;  // the first upward step of a jump, in units per physics step

    static void describe(platform::TypeBuilder<Jump_Player>& t);
    void onStart() override;
    void onFixedStep() override;
    // Starts a jump when the player stands on the ground.
    void Jump();
    bool isJumping() const { return jumping; }

private:
    bool jumping = false;
    float jump_add = 0;
    platform::Ref<platform::CharacterMover> controller;
};

// lookatplayer: turns its object toward the scene object named "Player" once, when first activated.
class lookatplayer : public platform::Component {
public:
    static void describe(platform::TypeBuilder<lookatplayer>&) {}
    void onStart() override;
};
