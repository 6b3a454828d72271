// FirstRun_Script: on the first record of a device, gives a new player the starting rifle
// and skins, or carries an earlier release's save into the record — once.
#pragma once
#include "platform/core/core.h"

class FirstRun_Script : public platform::Component {
public:
    // The live first-run step of the start scene (empty until one is made, or once removed).
    static inline platform::Ref<FirstRun_Script> instance;

    static void describe(platform::TypeBuilder<FirstRun_Script>& t);

    void onCreate() override;
    // Acts on "firstrun": starting items (0), migration (1), nothing (2 and others), a log line (3).
    void GETOLDDATA();

private:
    void giveStartingItems();
    void migrateLegacySave();
};
