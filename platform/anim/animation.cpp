// Clip sampling, playback and blending of the Animation component.
#include <algorithm>
#include <cmath>

#include "platform/anim/anim.h"

namespace platform {

// Turns named clips of keyframed tracks into local transforms once a frame. onLateFrame hands the
// frame time to advance, which moves the playing states' times and weights on, lets applyPose
// sample and blend their tracks, then halts the clips that ran out. states_ and bones_ run
// parallel to clips by index, so syncStates has to come before bindBones and applyPose. State
// pointers point into states_ and go stale when syncStates rebuilds it.
Status FieldCodec<WrapMode>::read(const DataNode& n, WrapMode& out, LoadContext&) {
    if (!n.isString()) return typeMismatch(typeName(), n);
    if (n.asString() == "once") out = WrapMode::Once;
    else if (n.asString() == "loop") out = WrapMode::Loop;
    else return fail("unknown wrap mode '" + n.asString() + "' (\"once\" or \"loop\")");
    return {};
}

namespace {

// Index of the last key at or before `time`, and the fraction toward the next one.
template <class K>
std::pair<std::size_t, float> locate(const std::vector<K>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 1 and 3 and time 2, next is the third key, so the
    // result is index 1 and fraction (2 - 1) / 2 = 0.5. Of several keys at the same time the last
    // one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.t; });
    // Before the first key its value holds. An empty list also ends up here with index 0, so
    // callers must test for empty before they index.
    if (next == keys.begin()) return {0, 0};
    std::size_t i = static_cast<std::size_t>(next - keys.begin()) - 1;
    // At or past the last key the fraction is 0, which keeps callers from reading keys[i + 1].
    if (i + 1 >= keys.size()) return {i, 0};
    float span = keys[i + 1].t - keys[i].t;
    return {i, span > 0 ? (time - keys[i].t) / span : 0};
}

template <class K>
float lastKeyTime(const std::vector<K>& keys) {
    return keys.empty() ? 0 : keys.back().t;
}

// Adds `q` at `w` to a running weighted sum of rotations kept in one hemisphere.
void addRotation(Quat& sum, Quat q, float w) {
    // q and -q are the same rotation, but summed as they are they would cancel: half of w = 1 plus
    // half of w = -1 gives 0. Flipping the second gives 1.
    if (sum.x * q.x + sum.y * q.y + sum.z * q.z + sum.w * q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    sum = {sum.x + q.x * w, sum.y + q.y * w, sum.z + q.z * w, sum.w + q.w * w};
}

using anim_detail::Mix;

// Weights short of 1 leave the rest of the pose to what the transform already holds.
Vec3 blend(Vec3 sum, float w, Vec3 current) { return w >= 1 ? sum / w : sum + current * (1 - w); }

// A channel with no weight is left alone, so a clip with rotation keys only does not reset
// positions. Two positions x = 2 and x = 4 at 0.75 each sum to 4.5 and give 4.5 / 1.5 = 3; a lone
// x = 8 at 0.25 over a current 4 gives 2 + 3 = 5.
void apply(const Mix& m) {
    Transform* target = m.target;
    if (m.positionWeight > 0) target->localPosition = blend(m.position, m.positionWeight, target->localPosition);
    if (m.scaleWeight > 0) target->localScale = blend(m.scale, m.scaleWeight, target->localScale);
    if (m.rotationWeight > 0) {
        Quat r = m.rotation;
        // Weights above 1 need no division here, since normalizing removes the scale of the sum.
        if (m.rotationWeight < 1) addRotation(r, target->localRotation, 1 - m.rotationWeight);
        target->localRotation = r.normalized();
    }
}

// The reference points into the vector, and adding a mix for another target may move it, so use it
// before the next call.
Mix& mixFor(std::vector<Mix>& mixes, Transform* target) {
    for (Mix& m : mixes)
        if (m.target == target) return m;
    mixes.push_back({});
    mixes.back().target = target;
    return mixes.back();
}

// A channel without keys adds neither value nor weight, so it does not pull down the average of
// the clips that do move it.
void addTrack(Mix& m, const AnimationTrack& track, float time, float w) {
    if (!track.position.empty()) {
        m.position += sampleKeys(track.position, time) * w;
        m.positionWeight += w;
    }
    if (!track.scale.empty()) {
        m.scale += sampleKeys(track.scale, time) * w;
        m.scaleWeight += w;
    }
    if (!track.rotation.empty()) {
        addRotation(m.rotation, sampleKeys(track.rotation, time), w);
        m.rotationWeight += w;
    }
}

// Moves time on; a clip that runs off its end stops (once) or wraps (loop).
void advanceTime(AnimationState& s, float dt) {
    s.time += dt * s.speed;
    // A zero length is kept out because fmod by 0 gives NaN. Times of Once clips may overshoot
    // here: ranOut needs to see that, and applyPose clamps before sampling.
    if (s.wrap == WrapMode::Loop && s.length > 0) {
        s.time = std::fmod(s.time, s.length);
        // fmod keeps the sign of the time, so playing backwards from 0.5 by 1 in a clip of length
        // 2 gives -0.5, which becomes 1.5.
        if (s.time < 0) s.time += s.length;
    }
}

void advanceFade(AnimationState& s, float dt) {
    if (s.fadeRate <= 0) return;
    s.weight = moveTowards(s.weight, s.targetWeight, s.fadeRate * dt);
    // The fade ends on exact equality, so it counts on moveTowards returning targetWeight itself
    // at the last step.
    if (s.weight == s.targetWeight) s.fadeRate = 0;
    if (s.weight <= 0 && s.targetWeight <= 0) s.playing = false;
}

// Leaves time as it was; whoever restarts the state sets it.
void halt(AnimationState& s) {
    s.playing = false;
    s.weight = 0;
    s.fadeRate = 0;
}

// A clip with negative speed ends at 0, not at its length. Loops do not run out.
bool ranOut(const AnimationState& s) {
    return s.wrap == WrapMode::Once && (s.speed >= 0 ? s.time >= s.length : s.time <= 0);
}

}  // namespace

Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time) {
    if (keys.empty()) return {};
    auto [i, f] = locate(keys, time);
    if (f <= 0) return keys[i].v;
    return lerp(keys[i].v, keys[i + 1].v, f);
}

Quat sampleKeys(const std::vector<RotationKey>& keys, float time) {
    if (keys.empty()) return {};
    auto [i, f] = locate(keys, time);
    if (f <= 0) return keys[i].v;
    return Quat::slerp(keys[i].v, keys[i + 1].v, f);
}

float AnimationClip::duration() const {
    // A length set on the clip overrides its keys; otherwise the latest key of any track decides,
    // and a clip without keys lasts 0.
    if (length > 0) return length;
    float last = 0;
    for (const AnimationTrack& t : tracks)
        last = std::max({last, lastKeyTime(t.position), lastKeyTime(t.rotation), lastKeyTime(t.scale)});
    return last;
}

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips).field("clip", &Animation::clip);
    t.field("playAutomatically", &Animation::playAutomatically);
}

const AnimationClip* Animation::findClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Scene data fills `clips` after construction, so states follow the clip list lazily.
void Animation::syncStates() {
    // Compares names and order only. A clip changed under the same name goes unnoticed here, which
    // is why addClip clears states_ itself.
    bool same = states_.size() == clips.size() &&
                std::equal(clips.begin(), clips.end(), states_.begin(),
                           [](const AnimationClip& c, const AnimationState& s) { return c.name == s.name; });
    if (same) return;
    std::vector<AnimationState> next;
    for (const AnimationClip& c : clips) {
        AnimationState s;
        // Playback of a clip that is still listed carries over by name, while its length and wrap
        // are read afresh.
        if (const AnimationState* old = findState(c.name)) s = *old;
        s.name = c.name;
        s.length = c.duration();
        s.wrap = c.wrap;
        next.push_back(s);
    }
    states_ = std::move(next);
    bones_.clear();  // the clips changed: their tracks are bound again
}

AnimationState* Animation::findState(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
    syncStates();
    return findState(name);
}

void Animation::addClip(AnimationClip c) {
    for (AnimationClip& existing : clips)
        if (existing.name == c.name) {
            // Clearing states_ makes the sizes differ, which forces the rebuild. It also leaves no
            // old state to copy, so replacing one clip stops all playback; appending a new clip
            // does not.
            existing = std::move(c);
            states_.clear();  // the clip's length and wrap may have changed
            bones_.clear();   // and its tracks
            syncStates();
            return;
        }
    clips.push_back(std::move(c));
    syncStates();
}

bool Animation::play(std::string_view name) {
    AnimationState* target = state(name);
    if (!target) return false;
    // The target is halted too, which clears any fade it was in; its own values must therefore be
    // set after this loop.
    for (AnimationState& s : states_) halt(s);
    target->playing = true;
    target->time = target->speed < 0 ? target->length : 0;
    target->weight = target->targetWeight = 1;
    return true;
}

bool Animation::crossFade(std::string_view name, float seconds) {
    AnimationState* target = state(name);
    if (!target) return false;
    // A cut cannot use the rate 1 / seconds, so it goes through play, which rewinds. The time read
    // beforehand is put back so that a clip already playing does not jump.
    if (seconds <= 0) {
        std::string keep(name);
        float time = target->playing ? target->time : 0;
        play(keep);
        state(keep)->time = time;
        return true;
    }
    for (AnimationState& s : states_) {
        bool in = &s == target;
        // Clips that are neither playing nor the target have nothing to fade. A target still
        // fading out from earlier keeps its time and weight and turns back up from there.
        if (!s.playing && !in) continue;
        if (in && !s.playing) {
            s.time = 0;
            s.weight = 0;
        }
        s.playing = true;
        s.targetWeight = in ? 1 : 0;
        // Weight per second: a fade of 0.5 s gives rate 2, so a full change of weight takes 0.5 s
        // and a clip at 0.4 is gone after 0.2 s.
        s.fadeRate = 1 / seconds;
    }
    return true;
}

void Animation::stop() {
    syncStates();
    for (AnimationState& s : states_) halt(s);
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = state(name)) halt(*s);
}

// Being const, it does not sync, and answers from the states as last synced.
bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return s.playing;
    return false;
}

void Animation::advance(float dt) {
    syncStates();
    for (AnimationState& s : states_) {
        if (!s.playing) continue;
        advanceTime(s, dt);
        advanceFade(s, dt);
    }
    applyPose();
    // A clip that ran out shows its last pose this frame, then it is over.
    for (AnimationState& s : states_)
        if (s.playing && ranOut(s)) {
            // Nothing is written to the bones here, so they stay in the final pose.
            halt(s);
            s.time = 0;
        }
}

void Animation::bindBones() {
    // Looking bones up by path is done again only when the number of clips, a clip's track count
    // or treeVersion differs from the last binding. Otherwise the cached pointers are reused.
    bool bound = bones_.size() == clips.size() && bonesTree_ == transform().treeVersion();
    for (std::size_t i = 0; bound && i < clips.size(); ++i) bound = bones_[i].size() == clips[i].tracks.size();
    if (bound) return;
    bones_.resize(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        bones_[i].clear();
        for (const AnimationTrack& track : clips[i].tracks)
            bones_[i].push_back(track.path.empty() ? &transform() : transform().find(track.path));
    }
    // A clip is distinct when no two of its tracks found the same transform. Tracks that found
    // none are ignored: hip, null, null, knee is distinct; hip, knee, hip is not.
    distinctBones_.assign(clips.size(), true);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& bones = bones_[i];
        for (std::size_t k = 0; k < bones.size() && distinctBones_[i]; ++k)
            distinctBones_[i] = !bones[k] || std::find(bones.begin() + k + 1, bones.end(), bones[k]) == bones.end();
    }
    bonesTree_ = transform().treeVersion();
}

void Animation::applyPose() {
    bindBones();
    std::size_t playing = 0, count = 0;
    // The index kept is that of the last playing clip, so it means something only when count is 1.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].playing && states_[i].weight > 0) playing = i, ++count;
    // Tracks that share a bone must be summed first; applied one by one, the later would write
    // over or blend onto the earlier.
    if (count == 1 && distinctBones_[playing]) return applyAlone(playing);
    mixes_.clear();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const AnimationState& s = states_[i];
        if (!s.playing || s.weight <= 0) continue;
        // A Once clip of length 1 may stand at 1.03 in its last frame and is then sampled at 1.
        float time = std::clamp(s.time, 0.0f, s.length);
        const auto& tracks = clips[i].tracks;
        for (std::size_t k = 0; k < tracks.size(); ++k)
            if (Transform* target = bones_[i][k]) addTrack(mixFor(mixes_, target), tracks[k], time, s.weight);
    }
    // Written after all sums are complete, because apply blends a weight short of 1 with the
    // transform's current value.
    for (const Mix& m : mixes_) apply(m);
}

// One clip playing whose tracks move distinct bones (a walk, an idle): each bone's mix is its
// one track's sample, applied as soon as it is made, with no mix list written and read back.
void Animation::applyAlone(std::size_t clip) {
    const AnimationState& s = states_[clip];
    float time = std::clamp(s.time, 0.0f, s.length);
    const auto& tracks = clips[clip].tracks;
    const auto& bones = bones_[clip];
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        if (!bones[k]) continue;
        Mix m;
        m.target = bones[k];
        // With a weight below 1, as when a clip fades in with nothing else playing, the bone still
        // moves only part of the way from its current values.
        addTrack(m, tracks[k], time, s.weight);
        apply(m);
    }
}

void Animation::onEnable() {
    // isPlaying reads states_ without syncing, so the sync has to come first. A clip still playing
    // is not restarted.
    syncStates();
    if (playAutomatically && !clip.empty() && !isPlaying()) play();
}

void Animation::onLateFrame() { advance(engine().time().deltaTime); }

}  // namespace platform
