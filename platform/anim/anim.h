// platform/anim — clip animation of transforms and the state machines that choose clips.
// Owns: keyframed clips (position, rotation, scale of named children), the Animation
// component that plays, stops, cross-fades and blends them, and the Animator component whose
// bool parameters switch between states that play clips. All of it is scene/template data.
// Uses: platform/core only (transforms, the game clock, field codecs); runs the same headless.
// A clip's tracks are bound to their transforms once, again only when the tree below the
// animated object changes (Transform::treeVersion), and posing allocates nothing.
// Never touches: rendering, skinning, audio or any game rule.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"

namespace platform {

// What a clip does when its time runs past its end.
enum class WrapMode {
    Once,  // holds the last pose for that frame, then stops
    Loop,  // starts over
};

// Scene data writes the wrap mode as "once" or "loop".
template <>
struct FieldCodec<WrapMode> {
    static std::string typeName() { return "wrap mode \"once\" or \"loop\""; }
    static Status read(const DataNode& n, WrapMode& out, LoadContext&);
};

// A value at a time (seconds from the clip's start); data: { "t": 0.5, "v": [x, y, z] }.
struct Vec3Key {
    float t = 0;
    Vec3 v;
    static void describe(StructBuilder<Vec3Key>& s) { s.field("t", &Vec3Key::t).field("v", &Vec3Key::v); }
};
// A rotation at a time; data: { "t": 0.5, "v": [pitch, yaw, roll] } in degrees.
struct RotationKey {
    float t = 0;
    Quat v;
    static void describe(StructBuilder<RotationKey>& s) { s.field("t", &RotationKey::t).field("v", &RotationKey::v); }
};

// The keys of one transform: `path` names a child below the animated object ("Bolt",
// "Body/Bolt"); "" is the object itself. A channel with no keys leaves that property alone.
struct AnimationTrack {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<RotationKey> rotation;
    std::vector<Vec3Key> scale;
    static void describe(StructBuilder<AnimationTrack>& s) {
        s.field("path", &AnimationTrack::path).field("position", &AnimationTrack::position);
        s.field("rotation", &AnimationTrack::rotation).field("scale", &AnimationTrack::scale);
    }
};

// A named clip; `length` 0 means "up to its last key".
struct AnimationClip {
    std::string name;
    WrapMode wrap = WrapMode::Once;
    float length = 0;
    std::vector<AnimationTrack> tracks;
    // Seconds the clip lasts: `length`, or its last key's time.
    float duration() const;
    static void describe(StructBuilder<AnimationClip>& s) {
        s.field("name", &AnimationClip::name).field("wrap", &AnimationClip::wrap);
        s.field("length", &AnimationClip::length).field("tracks", &AnimationClip::tracks);
    }
};

// Keyed values at `time`: linear between keys, held before the first and after the last.
Vec3 sampleKeys(const std::vector<Vec3Key>& keys, float time);
// Rotations the same way, by spherical interpolation.
Quat sampleKeys(const std::vector<RotationKey>& keys, float time);

// One clip's playback on an Animation: time, speed and blend weight.
struct AnimationState {
    std::string name;
    float time = 0;     // seconds into the clip
    float speed = 1;    // playback rate; scripts may change it at any time
    float weight = 0;   // blend weight 0..1
    bool playing = false;
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    // Time as a fraction of the clip (past 1 only while a looping clip runs on).
    float normalizedTime() const { return length > 0 ? time / length : 0; }

    float targetWeight = 0;  // where a cross-fade is taking `weight`
    float fadeRate = 0;      // weight units per second
};

namespace anim_detail {
// The blended channels of one transform in one frame.
struct Mix {
    Transform* target = nullptr;
    Vec3 position, scale;
    Quat rotation{0, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
};
}  // namespace anim_detail

// Plays clips on its object's transform tree. Scene data:
//   { "type": "Animation", "clip": "Idle", "playAutomatically": true, "clips": [ clip, ... ] }
// Clips advance on the game clock (frozen at time scale 0) and are applied after every
// component's per-frame step; blended clips mix by weight with the pose already there.
class Animation : public Component {
public:
    std::vector<AnimationClip> clips;
    std::string clip;               // the default clip
    bool playAutomatically = true;  // plays the default clip when first enabled

    static void describe(TypeBuilder<Animation>& t);

    // Stops every other clip and plays `name` from its start at full weight; false if unknown.
    bool play(std::string_view name);
    // Plays the default clip.
    bool play() { return play(clip); }
    // Fades `name` in and every other playing clip out over `seconds`; a clip already
    // playing keeps its time. False if unknown.
    bool crossFade(std::string_view name, float seconds = 0.3f);
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The playback state of a clip (speed may be set through it), or null.
    AnimationState* state(std::string_view name);
    const std::vector<AnimationState>& states() const { return states_; }
    // Adds or replaces a clip made in code.
    void addClip(AnimationClip c);

    // One step: advances times and fades by `dt` seconds and applies the pose.
    void advance(float dt);

    void onEnable() override;
    void onLateFrame() override;

private:
    void syncStates();
    AnimationState* findState(std::string_view name);
    void applyPose();
    void applyAlone(std::size_t clip);
    // Finds each track's transform by its path, again only after the clips or the tree
    // below this object changed (names are read when bound).
    void bindBones();
    const AnimationClip* findClip(std::string_view name) const;
    std::vector<AnimationState> states_;  // one per clip, same order
    std::vector<std::vector<Transform*>> bones_;  // per clip, per track: what it moves (null: nothing)
    std::uint64_t bonesTree_ = 0;                 // treeVersion() of this object when bound
    std::vector<bool> distinctBones_;             // per clip: no two of its tracks move one bone
    std::vector<anim_detail::Mix> mixes_;         // kept between frames for its room
};

// A bool parameter and its starting value; data: { "name": "gunshot", "value": false }.
struct AnimatorParameter {
    std::string name;
    bool value = false;
    static void describe(StructBuilder<AnimatorParameter>& s) {
        s.field("name", &AnimatorParameter::name).field("value", &AnimatorParameter::value);
    }
};

// A state plays one clip of the object's Animation at its speed.
struct AnimatorStateDef {
    std::string name;
    std::string clip;
    float speed = 1;
    static void describe(StructBuilder<AnimatorStateDef>& s) {
        s.field("name", &AnimatorStateDef::name).field("clip", &AnimatorStateDef::clip).field("speed", &AnimatorStateDef::speed);
    }
};

// Holds when the parameter has this value.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
    static void describe(StructBuilder<AnimatorCondition>& s) {
        s.field("parameter", &AnimatorCondition::parameter).field("value", &AnimatorCondition::value);
    }
};

// From `from` ("*": any other state) to `to` when every condition holds and, when `exitTime`
// is 0 or more, the state's clip has run that fraction of its length; cross-fades over `duration`.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;
    float duration = 0.1f;
    static void describe(StructBuilder<AnimatorTransition>& s) {
        s.field("from", &AnimatorTransition::from).field("to", &AnimatorTransition::to);
        s.field("conditions", &AnimatorTransition::conditions).field("exitTime", &AnimatorTransition::exitTime);
        s.field("duration", &AnimatorTransition::duration);
    }
};

// A state machine over the Animation on the same object. Scene data:
//   { "type": "Animator", "entry": "Idle", "parameters": [...], "states": [...], "transitions": [...] }
// Transitions are checked once per frame, in order, first match wins; one per frame at most.
class Animator : public Component {
public:
    std::string entry;  // the first state; the first listed when empty
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;

    static void describe(TypeBuilder<Animator>& t);

    // Sets a bool parameter; an unknown name is logged once and ignored.
    void setBool(std::string_view name, bool value);
    // A parameter's value; false for an unknown name.
    bool getBool(std::string_view name) const;
    // Name of the current state ("" before the first frame or when there are none).
    const std::string& currentState() const { return current_; }
    // Goes to a state at once, without a fade; false if unknown.
    bool play(std::string_view stateName);

    void onStart() override;
    void onFrame() override;

private:
    const AnimatorStateDef* findState(std::string_view name) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void enter(const AnimatorStateDef& s, float fade);
    Animation* animation();
    std::string current_;
    std::vector<std::string> warned_;
};

}  // namespace platform
