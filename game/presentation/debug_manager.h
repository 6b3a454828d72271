// DebugManager: the testers' on-screen log — the last five messages, newest on top, drawn
// across the top of the screen in the GUI pass while TestMode is on.
#pragma once
#include <array>
#include <string>

#include "platform/core/core.h"

class DebugManager : public platform::Component {
public:
    // The registered live overlay; empty until one is activated (a later one replaces it).
    static inline platform::Ref<DebugManager> instance;

    bool TestMode = false;               // draw the lines
    std::array<std::string, 5> DebugText;  // newest first

    static void describe(platform::TypeBuilder<DebugManager>& t);

    // Adds a message as the newest line, stamped with the local date and time.
    void GetData(std::string Datastring);

    void onStart() override;
    void onGui() override;

    // Height of one line on screen, pixels.
    static constexpr float kLineHeight = 20;
};
