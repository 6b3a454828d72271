// RailMover: walks a target back and forth along a straight rail at a steady pace on the
// game clock, facing the way it goes, so slow motion and pauses hold it too.
#pragma once
#include "platform/core/core.h"

class RailMover : public platform::Component {
public:
    platform::Vec3 PointA;      // one end of the rail, as an offset from where the target stands at start
    platform::Vec3 PointB{0, 0, 10};  // the other end, likewise
    float Speed = 2;            // units per second along the rail
    bool FaceTravel = true;     // turn to face the way it walks

    static void describe(platform::TypeBuilder<RailMover>& t);
    void onStart() override;
    void onFrame() override;

    // Where along the rail (0 at A, 1 at B) the target stands after `travelled` units.
    float railFraction(float travelled) const;

private:
    platform::Vec3 origin_;
    float travelled_ = 0;
};
