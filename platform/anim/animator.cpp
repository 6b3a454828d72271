// The Animator state machine: bool parameters choose states, states play clips.
#include <algorithm>

#include "platform/anim/anim.h"

namespace platform {

// Drives the Animation on the same object from named bool parameters. onStart enters the first
// state, then onFrame takes at most one transition a frame: the first in list order whose source,
// exit time and conditions fit and whose target exists. Both go through enter, which sets current_
// and passes the state's speed and clip to Animation.
void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("entry", &Animator::entry).field("parameters", &Animator::parameters);
    t.field("states", &Animator::states).field("transitions", &Animator::transitions);
}

void Animator::setBool(std::string_view name, bool value) {
    for (AnimatorParameter& p : parameters)
        if (p.name == name) {
            p.value = value;
            return;
        }
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    log("Animator on '" + gameObject().name + "': no parameter '" + std::string(name) + "'");
}

// An unknown parameter reads as false, so a condition that wants false holds for it.
bool Animator::getBool(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name) return p.value;
    return false;
}

const AnimatorStateDef* Animator::findState(std::string_view name) const {
    for (const AnimatorStateDef& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

Animation* Animator::animation() {
    Animation* a = getComponent<Animation>();
    if (!a && std::find(warned_.begin(), warned_.end(), "") == warned_.end()) {
        warned_.emplace_back("");
        log("Animator on '" + gameObject().name + "': no Animation on the same object, states play nothing");
    }
    return a;
}

void Animator::enter(const AnimatorStateDef& s, float fade) {
    // Set before the clip is looked up, so the machine changes state even when there is nothing to
    // play.
    current_ = s.name;
    Animation* a = animation();
    if (!a) return;
    AnimationState* clip = a->state(s.clip);
    if (!clip) {
        log("Animator on '" + gameObject().name + "': state '" + s.name + "' names no clip '" + s.clip + "'");
        return;
    }
    // Must come before play, which picks the start or the end of the clip by the sign of the
    // speed.
    clip->speed = s.speed;
    if (fade > 0) a->crossFade(s.clip, fade);
    else a->play(s.clip);
}

bool Animator::play(std::string_view stateName) {
    const AnimatorStateDef* s = findState(stateName);
    if (!s) return false;
    enter(*s, 0);
    return true;
}

// A transition without conditions passes.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions)
        if (getBool(c.parameter) != c.value) return false;
    return true;
}

void Animator::onStart() {
    if (states.empty()) return;
    const AnimatorStateDef* first = entry.empty() ? &states.front() : findState(entry);
    if (!first) {
        log("Animator on '" + gameObject().name + "': no entry state '" + entry + "'");
        first = &states.front();
    }
    enter(*first, 0);
}

void Animator::onFrame() {
    if (current_.empty()) return;
    const AnimatorStateDef* now = findState(current_);
    Animation* a = getComponent<Animation>();
    const AnimationState* clip = a && now ? a->state(now->clip) : nullptr;
    float progress = clip ? clip->normalizedTime() : 0;
    bool clipDone = clip && !clip->playing;
    for (const AnimatorTransition& t : transitions) {
        // A "*" transition skips its own target state; otherwise it would enter that state again
        // each frame while its conditions held.
        bool fromHere = t.from == current_ || (t.from == "*" && t.to != current_);
        if (!fromHere || !conditionsHold(t)) continue;
        // A negative exitTime means no waiting. clipDone is needed because Animation rewinds a
        // clip that ran out to 0, so progress alone could miss an exitTime of 0.95.
        if (t.exitTime >= 0 && !(clipDone || progress >= t.exitTime)) continue;
        if (const AnimatorStateDef* next = findState(t.to)) {
            enter(*next, t.duration);
            return;
        }
    }
}

}  // namespace platform
