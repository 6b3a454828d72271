// HitFeedback: the HUD's answer to a hit. When a bullet of the hunt hits a body or a head, a
// hit marker shows at the crosshair (the head's marker apart from the body's), a kill pops
// "+N gold" and a head shot "HEADSHOT" rising from the crosshair, and a kill plays its own
// sound over the zone's hit sound. It reads the hunt's record of hits (HuntStats) and writes
// nothing there; the widgets it shows are scene data.
#pragma once
#include "platform/audio/clip_ref.h"
#include "platform/core/core.h"

namespace platform {
class Label;
}

class HitFeedback : public platform::Component {
public:
    platform::ObjectRef bodyMarker;          // shown at the crosshair after a body hit
    platform::ObjectRef headMarker;          // shown instead after a head hit
    platform::Ref<platform::Label> goldPop;  // "+N gold" after a kill
    platform::ObjectRef headshotPop;         // "HEADSHOT" after a head hit
    platform::AudioClipRef sfx_kill;         // played on this object's sound source at a kill
    float markerTime = 0.35f;                // real seconds a marker stays
    float popTime = 1.1f;                    // real seconds a pop stays
    float popRise = 36;                      // virtual pixels a pop rises over its time

    static void describe(platform::TypeBuilder<HitFeedback>& t);
    void onStart() override;
    void onFrame() override;

private:
    void show(int shot);
    void fade(double now);
    void placePops(double age);

    int seen_ = 0;              // the last hit notice shown
    double shownAt_ = -1e9;     // real clock when it was shown
    platform::Vec2 goldHome_{}, headHome_{};  // the pops' places before they rise
};
