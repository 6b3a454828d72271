// Scene decoration: small behaviours that scenes put on objects for looks. None keeps game
// state or talks to another subsystem; each acts on its own object when the engine calls it.
#pragma once
#include <string>

#include "platform/anim/anim.h"
#include "platform/core/core.h"

// An upright sprite (grass, a far tree) that always faces the way the camera looks.
class Billboard : public platform::Component {
public:
    static void describe(platform::TypeBuilder<Billboard>& t);
    void onStart() override;
    void onFrame() override;

private:
    platform::ObjectRef ob;  // the object named "Maincam", found when first activated
};

// Runs its object's default animation clip (water ripples, reeds) at a set speed.
class WaterAnimSpeed : public platform::Component {
public:
    float speedMultiplier = 1.0f;  // playback speed of the default clip

    static void describe(platform::TypeBuilder<WaterAnimSpeed>& t);
    void onStart() override;
    void onFrame() override;

private:
    std::string animState;  // name of the default clip, taken when first activated
};

// A display stand: turns its object about its own up axis by a fixed angle every 1/60 s of
// real time, whatever the frame rate.
class Weapon_Rotate : public platform::Component {
public:
    float rot_speed = 0;  // degrees per frame of 1/60 s

    static void describe(platform::TypeBuilder<Weapon_Rotate>& t);
    void onFrame() override;
};

// Drag-to-turn: while the widget carrying this is held, a sideways drag turns a model (a rifle
// or the character on the menus) about its own up axis; letting go leaves it where it is.
class TouchRotation : public platform::Component {
public:
    platform::ObjectRef Playerob;  // the model turned by dragging
    float MoveSpeed = 0;           // a pixel of drag turns the model MoveSpeed / 60 degrees

    static void describe(platform::TypeBuilder<TouchRotation>& t);
    // The UI's press (1) and release (0) of the widget.
    void OnPress(int pressed);
    void onStart() override;
    void onFrame() override;
    // One frame's turn by the pointer's movement since the last frame.
    void Rotationing();

private:
    float pointerX() const;

    bool Touching_ = false;
    float StartXPos = 0;
    float PosDif = 0;
};

// A menu panel that slides in each time it is shown, by playing its clip from the start.
class UI_MOVE : public platform::Component {
public:
    platform::AnimationClip Animation_Move;  // the slide-in clip (added to the object's Animation if missing)
    float Animation_Speed = 0;               // playback speed; 0 is taken as 1 (and stored back)

    static void describe(platform::TypeBuilder<UI_MOVE>& t);
    // Replays the slide-in from its start, stopping every other clip of the object.
    void StarAnimation();
    void onEnable() override;

private:
    std::string Animation_Name;
};
