// Message buttons: turn a pointer event on a UI widget into a named message to a target
// scene object — Button passes its own scene object, UIButtonMessageInt a fixed integer.
#pragma once
#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui_system.h"

// What both buttons share: the target, the method name, the trigger and the hover replay.
class MessageButton : public platform::Component {
public:
    // Which widget event sends the message.
    enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4, OnDoubleClick = 5 };

    platform::ObjectRef target;  // receiver; empty means this button's own object (kept once used)
    std::string functionName;    // method to call; empty sends nothing
    Trigger trigger = Trigger::OnClick;
    bool includeChildren = false;  // also every active object below the target
    bool mStarted = false;         // set at the first activation

    static void describe(platform::TypeBuilder<MessageButton>& t);

    // Delivers the message once (to the target, or its active hierarchy with includeChildren).
    void Send();

    // UI events, sent by the UI system to this widget's object.
    void OnHover(int isOver);
    void OnPress(int isPressed);
    void OnSelect(int isSelected);
    void OnClick();
    void OnDoubleClick();

    void onStart() override { mStarted = true; }
    // Replays the hover state, so a button shown again under the pointer (or away from it) reacts.
    void onEnable() override;

protected:
    // The argument every delivery carries.
    virtual platform::MessageArg argument() const = 0;

private:
    bool highlighted() const;
    platform::ControlScheme controlScheme() const;
};

// Sends `functionName` with this button's own scene object.
class Button : public MessageButton {
public:
    static void describe(platform::TypeBuilder<Button>& t) { t.inherit<MessageButton>(); }

protected:
    platform::MessageArg argument() const override { return gameObject().ref(); }
};

// Sends `functionName` with the integer `num`.
class UIButtonMessageInt : public MessageButton {
public:
    int num = 0;

    static void describe(platform::TypeBuilder<UIButtonMessageInt>& t);

protected:
    platform::MessageArg argument() const override { return num; }
};

// Stands in for a screen in the UI gallery: logs every message the gallery's buttons send it.
class MessageProbe : public platform::Component {
public:
    static void describe(platform::TypeBuilder<MessageProbe>& t);
    void Ping();
    void PingInt(int value);
    void PingObject(platform::ObjectRef sender);
};
