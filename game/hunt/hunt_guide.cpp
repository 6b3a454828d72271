/*
 * Runs the first hunt's lessons as a small state machine whose step_ is the step on show, or -1
 * when none runs. On each frame of play onFrame() asks stepDone() whether the step is met, and
 * begin() then opens the next one and notes the view and ammunition it starts from. showPanels()
 * comes last, so the panels already follow the new step in the same frame.
 */
#include "game/hunt/hunt_guide.h"

#include <cmath>

#include "game/hunt/hunt_counters.h"
#include "game/menu/options.h"
#include "game/weapon/gun.h"
#include "game/weapon/mouse_looking.h"

namespace {
// The breath counts as held once the sway is calmed this far (1 breathing, 0 held).
constexpr float kBreathHeld = 0.5f;

template <class T>
T* componentOf(const platform::ObjectRef& ref) {
    platform::GameObject* o = ref.get();
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void HuntGuide::describe(platform::TypeBuilder<HuntGuide>& t) {
    t.field("steps", &HuntGuide::steps).field("rifle", &HuntGuide::rifle).field("look", &HuntGuide::look);
    t.field("lookDegrees", &HuntGuide::lookDegrees);
}

void HuntGuide::onStart() {
    if (settings::huntGuideDue(engine())) begin(kLook);
    else step_ = -1;
    showPanels(Game::counters(engine()).game_state == Game::kPlaying);
}

void HuntGuide::onFrame() {
    if (step_ < 0) return;
    const bool playing = Game::counters(engine()).game_state == Game::kPlaying;
    if (playing && stepDone()) begin(step_ + 1);
    showPanels(playing);
}

bool HuntGuide::stepDone() const {
    auto* gun = componentOf<Gun>(rifle);
    auto* view = componentOf<MouseLooking>(look);
    switch (step_) {
        case kLook:
            // Net turn since the step began: 8 degrees of yaw and 5 of pitch make 13, enough for
            // 12, while turning away and back adds nothing.
            return view && std::fabs(view->yaw() - yawFrom_) + std::fabs(view->pitch() - pitchFrom_) >= lookDegrees;
        case kScope: return gun && gun->Zooming;
        case kBreath: return view && view->breath() <= kBreathHeld;
        // Shots fired during earlier steps don't count, because begin() took ammoFrom_ afresh for
        // this one.
        case kFire: return Game::counters(engine()).ammo < ammoFrom_;
        default: return false;
    }
}

void HuntGuide::begin(int step) {
    if (step >= kSteps) {
        // With -1 no panel index matches, so the showPanels() call that follows hides the last
        // panel.
        step_ = -1;
        settings::huntGuideDone(engine());
        return;
    }
    step_ = step;
    if (auto* view = componentOf<MouseLooking>(look)) {
        yawFrom_ = view->yaw();
        pitchFrom_ = view->pitch();
    }
    ammoFrom_ = Game::counters(engine()).ammo;
}

void HuntGuide::showPanels(bool playing) {
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (platform::GameObject* panel = steps[i].get()) panel->setActive(playing && static_cast<int>(i) == step_);
}
