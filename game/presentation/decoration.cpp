#include "game/presentation/decoration.h"

#include "game/pace.h"
#include "platform/input/input.h"

void Billboard::describe(platform::TypeBuilder<Billboard>&) {}

void Billboard::onStart() {
    platform::GameObject* cam = engine().world().find("Maincam");
    // If no such object exists the reference stays empty and onFrame leaves the sprite as it is;
    // the search is not repeated.
    ob = cam ? cam->ref() : platform::ObjectRef();
}

void Billboard::onFrame() {
    platform::GameObject* cam = ob.get();
    if (!cam) return;
    platform::Vec3 look = cam->transform().forward();
    // Dropping the height keeps the sprite upright: a look of (0.6, -0.8, 0) gives the heading
    // (0.6, 0, 0). It copies the camera's direction rather than aiming at its position, so sprites
    // stand parallel.
    platform::Vec3 level{look.x, 0, look.z};
    // Looking straight up or down leaves no way to face: keep the last one.
    if (level.sqrLength() < 1e-12f) return;
    transform().setRotation(platform::Quat::lookRotation(level));
}

void WaterAnimSpeed::describe(platform::TypeBuilder<WaterAnimSpeed>& t) {
    t.field("speedMultiplier", &WaterAnimSpeed::speedMultiplier);
}

void WaterAnimSpeed::onStart() {
    if (auto* anim = getComponent<platform::Animation>()) animState = anim->clip;
}

void WaterAnimSpeed::onFrame() {
    auto* anim = getComponent<platform::Animation>();
    if (!anim) return;
    // Set again each frame, so a change to speedMultiplier takes effect while the clip runs.
    if (platform::AnimationState* s = anim->state(animState)) s->speed = speedMultiplier;
}

void Weapon_Rotate::describe(platform::TypeBuilder<Weapon_Rotate>& t) { t.field("rot_speed", &Weapon_Rotate::rot_speed); }

// rot_speed degrees each tuning frame of real time: the stand spins at one pace at any frame rate.
void Weapon_Rotate::onFrame() { transform().rotate({0, rot_speed * pace::frames(engine().time().unscaledDeltaTime), 0}); }

void TouchRotation::describe(platform::TypeBuilder<TouchRotation>& t) {
    t.field("Playerob", &TouchRotation::Playerob).field("MoveSpeed", &TouchRotation::MoveSpeed);
    t.message("OnPress", &TouchRotation::OnPress);
}

void TouchRotation::onStart() { Touching_ = false; }

void TouchRotation::OnPress(int pressed) {
    Touching_ = pressed != 0;
    // Measuring starts where the press lands; otherwise the first frame would turn the model by
    // the distance from the last drag's end.
    if (Touching_) StartXPos = pointerX();
}

void TouchRotation::onFrame() {
    if (Touching_) Rotationing();
}

void TouchRotation::Rotationing() {
    float x = pointerX();
    PosDif = StartXPos - x;
    if (platform::GameObject* model = Playerob.get())
        // PosDif is this frame's share of the drag: turned by a tuning frame's time, not this
        // frame's, a drag turns the model as far at any frame rate.
        model->transform().rotate({0, PosDif * MoveSpeed * pace::gameFrame(engine().time()), 0});
    StartXPos = x;
}

// The finger that is down, else the mouse: a phone's pointer is its first touch.
float TouchRotation::pointerX() const {
    auto* input = engine().findSystem<platform::Input>();
    if (!input) return 0;
    if (!input->touches().empty()) return input->touches().front().position.x;
    return input->mousePosition().x;
}

void UI_MOVE::describe(platform::TypeBuilder<UI_MOVE>& t) {
    t.field("Animation_Move", &UI_MOVE::Animation_Move).field("Animation_Speed", &UI_MOVE::Animation_Speed);
    t.message("StarAnimation", &UI_MOVE::StarAnimation);
}

void UI_MOVE::onEnable() { StarAnimation(); }

void UI_MOVE::StarAnimation() {
    if (Animation_Speed == 0) Animation_Speed = 1;
    Animation_Name = Animation_Move.name;
    auto* anim = getComponent<platform::Animation>();
    if (!anim) anim = gameObject().addComponent<platform::Animation>();
    // This runs each time the panel is enabled; the check by name keeps the clip from being added
    // again.
    if (!anim->state(Animation_Name)) anim->addClip(Animation_Move);
    platform::AnimationState* s = anim->state(Animation_Name);
    if (!s) return;
    s->speed = Animation_Speed;
    anim->play(Animation_Name);
}
