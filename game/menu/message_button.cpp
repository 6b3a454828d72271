/*
 * Turns widget events into named messages. Each event handler checks that the button is active and
 * that its trigger matches, then calls Send, which gathers the receivers and delivers one argument
 * supplied by the subclass. Selection and re-enabling are routed through OnHover, so they follow
 * the same trigger rules as the pointer. A small probe component logs the messages it receives.
 */
#include "game/menu/message_button.h"

namespace {
using platform::GameObject;
using platform::ObjectRef;

// The target and its active descendants, depth first; hidden subtrees are left out.
void collectActive(GameObject& object, std::vector<ObjectRef>& out) {
    // An inactive target therefore yields no receivers at all, whereas Send without
    // includeChildren does not check whether the target is active.
    if (!object.activeInHierarchy()) return;
    out.push_back(object.ref());
    for (platform::Transform* child : object.transform().children()) collectActive(child->gameObject(), out);
}
}  // namespace

void MessageButton::describe(platform::TypeBuilder<MessageButton>& t) {
    t.field("target", &MessageButton::target).field("functionName", &MessageButton::functionName);
    t.field("trigger", &MessageButton::trigger).field("includeChildren", &MessageButton::includeChildren);
    t.message("Send", &MessageButton::Send);
    t.message("OnHover", &MessageButton::OnHover).message("OnPress", &MessageButton::OnPress);
    t.message("OnSelect", &MessageButton::OnSelect).message("OnClick", &MessageButton::OnClick);
    t.message("OnDoubleClick", &MessageButton::OnDoubleClick);
}

void UIButtonMessageInt::describe(platform::TypeBuilder<UIButtonMessageInt>& t) {
    t.field("num", &UIButtonMessageInt::num);
    t.inherit<MessageButton>();
}

bool MessageButton::highlighted() const {
    auto* ui = engine().findSystem<platform::UiSystem>();
    return ui && ui->isHighlighted(gameObject());
}

platform::ControlScheme MessageButton::controlScheme() const {
    auto* ui = engine().findSystem<platform::UiSystem>();
    // Without a UI system the scheme counts as mouse, so a selection does not act as hovering.
    return ui ? ui->controlScheme() : platform::ControlScheme::Mouse;
}

void MessageButton::onEnable() {
    // Skipped until onStart has run, so the first activation replays nothing. Later, a button with
    // the OnMouseOut trigger that is shown again away from the pointer sends its message here.
    if (mStarted) OnHover(highlighted() ? 1 : 0);
}

void MessageButton::OnHover(int isOver) {
    if (!isActiveAndEnabled()) return;
    if ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)) Send();
}

void MessageButton::OnPress(int isPressed) {
    if (!isActiveAndEnabled()) return;
    if ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)) Send();
}

// A mouse or touch selection is only the press that made it; with a controller the
// selection is where the player is, so it counts as hovering.
void MessageButton::OnSelect(int isSelected) {
    if (!isActiveAndEnabled()) return;
    // A deselection passes on as hover 0 under every scheme; a selection passes on as hover 1 only
    // with a controller.
    if (!isSelected || controlScheme() == platform::ControlScheme::Controller) OnHover(isSelected);
}

void MessageButton::OnClick() {
    if (isActiveAndEnabled() && trigger == Trigger::OnClick) Send();
}

void MessageButton::OnDoubleClick() {
    if (isActiveAndEnabled() && trigger == Trigger::OnDoubleClick) Send();
}

void MessageButton::Send() {
    if (functionName.empty()) return;
    // Filled in before the receivers are gathered, because the includeChildren branch dereferences
    // the target.
    if (!target) target = gameObject().ref();
    // Taken once before delivery, so all receivers get the same argument even if one of them
    // changes the button.
    platform::MessageArg arg = argument();
    std::vector<ObjectRef> receivers;
    if (includeChildren) collectActive(*target.get(), receivers);
    else receivers.push_back(target);
    // Collected first: a receiver may hide or remove others while the message goes round.
    for (const ObjectRef& r : receivers)
        if (GameObject* o = r.get()) engine().sendMessage(*o, functionName, arg);
}

void MessageProbe::describe(platform::TypeBuilder<MessageProbe>& t) {
    t.message("Ping", &MessageProbe::Ping).message("PingInt", &MessageProbe::PingInt);
    t.message("PingObject", &MessageProbe::PingObject);
}

void MessageProbe::Ping() { log(gameObject().name + " got Ping"); }

void MessageProbe::PingInt(int value) { log(gameObject().name + " got PingInt " + std::to_string(value)); }

void MessageProbe::PingObject(platform::ObjectRef sender) {
    log(gameObject().name + " got PingObject from " + (sender ? sender->name : std::string("nothing")));
}
