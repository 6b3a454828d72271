// hunting_ammo: sets up a mission hunt for the stored stage (its map, its layout, its
// ammunition and kill target) and clears the hunt 3 s of game clock after the target is met.
// The stage table holds stages 0 to 24: the campaign is 1 to 24, each with its layout, and
// stage 0, the stored stage's default, plays the first map with no layout.
#pragma once
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

class hunting_ammo : public platform::Component {
public:
    static constexpr int kStages = 25;
    // Seconds of game clock between the last needed kill and the clear.
    static constexpr double kClearDelay = 3;

    struct Stage {
        int killTarget;
        int ammunition;
        const char* map;
    };
    // The stage's row, or null for a number outside 0..24.
    static const Stage* stage(int number);
    // The map a stage is played on by its range (up to 8, 9 to 16, 17 to 24); null above 24.
    static const char* mapFor(int number);

    platform::Ref<platform::Label> mission_max;        // shows the kill target
    std::vector<platform::TemplateRef> stage_map;      // stage n (1..24) places entry n - 1
    int max_stage = 0;                                 // from this stage on the next-stage control is hidden
    platform::ObjectRef end_nextob;                    // the clear form's next-stage control

    static void describe(platform::TypeBuilder<hunting_ammo>& t);

    // After the hunt controller's creation: map, layout, ammunition, target label.
    void onStart() override;
    void onFrame() override;

    int killTarget() const { return misiion_num; }
    bool clearStarted() const { return clear_bool; }

private:
    platform::Routine clearAfterDelay();
    void place(const platform::TemplateRef& templ, const char* what);

    int misiion_num = 0;      // kill target of this stage
    bool clear_bool = false;  // the clear routine has been started
    bool staged_ = false;     // the stage had a setup (otherwise the hunt is being left)
};
