/*
 * Feeds the hunt with ammunition and turns what the player touches into changes of the shared hunt
 * counters. Item_Maker checks its scene data at start, then drops pickups on a timer that runs
 * only while `game_state` is kPlaying. player_script sends both kinds of contact through
 * touched(), which tells a pickup from a monster by the contact's tag; a monster ends the hunt and
 * so stops the maker too. Jump_Player splits a jump in two: Jump() arms it, onFixedStep() carries
 * it out.
 */
#include "game/quarry/pickups.h"

#include "game/hunt/hunt_counters.h"
#include "game/quarry/scene_paths.h"
#include "platform/physics/physics.h"

// ---------------------------------------------------------------- Item_Maker

void Item_Maker::describe(platform::TypeBuilder<Item_Maker>& t) {
    t.field("regen_time", &Item_Maker::regen_time).field("item_bullet", &Item_Maker::item_bullet);
    t.field("pos_bullet", &Item_Maker::pos_bullet);
}

void Item_Maker::onStart() {
    regen_time_r1 = 0;
    std::string why;
    if (item_bullet.empty()) why = "has no pickup template";
    else if (pos_bullet.size() < kDropPoints)
        why = "has " + std::to_string(pos_bullet.size()) + " drop points, needs " + std::to_string(kDropPoints);
    // Entered only when the checks above passed, so the index stays inside the list; it stops at
    // the first unset point.
    for (int i = 0; why.empty() && i < kDropPoints; ++i)
        if (!pos_bullet[i]) why = "drop point " + std::to_string(i) + " is not set";
    if (why.empty()) return;
    quarry::standAside(*this,
                       "Item_Maker on '" + quarry::objectPath(gameObject()) + "' " + why + "; it drops no pickups");
}

void Item_Maker::onFrame() {
    if (Game::counters(engine()).game_state != Game::kPlaying) return;
    regen_time_r1 += engine().time().deltaTime;
    if (regen_time_r1 < regen_time) return;
    // The end of the range is exclusive: indices 0 to 2. A point removed since the start gives
    // null; that turn is skipped, yet the timer restarts.
    platform::GameObject* point = pos_bullet[engine().random().range(0, kDropPoints)].get();
    if (point) engine().instantiate(item_bullet, point->transform().position(), transform().rotation());
    // Time beyond `regen_time` is dropped: with 2 seconds set, a frame that brings the timer to
    // 2.3 makes one pickup, and the next is due a full 2 seconds later.
    regen_time_r1 = 0;
}

// ---------------------------------------------------------------- player_script

void player_script::describe(platform::TypeBuilder<player_script>& t) {
    t.field("sfx_ammoget", &player_script::sfx_ammoget);
}

void player_script::onTriggerBegin(const platform::Contact& contact) { touched(contact); }
// The character mover's own capsule touches solidly; it is the player just the same.
void player_script::onCollisionBegin(const platform::Contact& contact) { touched(contact); }

void player_script::touched(const platform::Contact& contact) {
    platform::GameObject* other = contact.bodyObject.get();
    if (!other || other->isBeingRemoved()) return;  // a pickup touched twice in one step counts once
    if (contact.tag == "item_bullet") {
        // Without an AudioSource on the player the pickup still counts, in silence.
        if (auto* source = getComponent<platform::AudioSource>()) source->playOneShot(sfx_ammoget);
        Game::counters(engine()).ammo += kAmmoPerPickup;
        engine().remove(*other);
    }
    if (contact.tag == "Enemy") Game::counters(engine()).game_state = Game::kGameOver;
}

// ---------------------------------------------------------------- Jump_Player

void Jump_Player::describe(platform::TypeBuilder<Jump_Player>& t) {
    t.field("jump_height", &Jump_Player::jump_height);
    t.message("Jump", &Jump_Player::Jump);
}

void Jump_Player::onStart() {
    jumping = false;
    controller = platform::Ref<platform::CharacterMover>(getComponent<platform::CharacterMover>());
    if (!controller) log("Jump_Player on '" + quarry::objectPath(gameObject()) + "' finds no character mover; it never jumps");
}

void Jump_Player::Jump() {
    platform::CharacterMover* mover = controller.get();
    if (!mover || !mover->isGrounded()) return;
    jumping = true;
    jump_add = jump_height;
}

// With `jump_height` 0.09 and a step of 0.02 s the player rises 0.07, 0.05, 0.03 and 0.01; then
// `jump_add` falls below 0 and the jump ends.
void Jump_Player::onFixedStep() {
    platform::CharacterMover* mover = controller.get();
    if (!jumping || !mover) return;
    jump_add -= engine().time().fixedDeltaTime;
    if (jump_add >= 0) mover->move({0, jump_add, 0});
    else jumping = false;
}

// ---------------------------------------------------------------- lookatplayer

void lookatplayer::onStart() {
    if (platform::GameObject* player = engine().world().find("Player")) transform().lookAt(player->transform().position());
    else log("lookatplayer on '" + quarry::objectPath(gameObject()) + "' finds no scene object named \"Player\"");
}
