/*
 * Moves a target by distance travelled, not by stored direction: each frame adds to travelled_,
 * and railFraction folds that sum into a place between the two ends. The start position must be
 * saved before the target is moved to PointA, since both ends are offsets from it.
 */
#include "game/quarry/rail_mover.h"

#include <cmath>

void RailMover::describe(platform::TypeBuilder<RailMover>& t) {
    t.field("PointA", &RailMover::PointA).field("PointB", &RailMover::PointB);
    t.field("Speed", &RailMover::Speed).field("FaceTravel", &RailMover::FaceTravel);
}

void RailMover::onStart() {
    origin_ = transform().position();
    transform().setPosition(origin_ + PointA);
}

float RailMover::railFraction(float travelled) const {
    float length = platform::distance(PointA, PointB);
    if (length <= 0) return 0;
    float lap = std::fmod(travelled / length, 2.0f);  // there and back is two lengths
    // On a rail of 10 units, 13 travelled gives a lap of 1.3, so the target is at 0.7, on its way
    // back.
    return lap <= 1 ? lap : 2 - lap;
}

void RailMover::onFrame() {
    float before = railFraction(travelled_);
    travelled_ += Speed * engine().time().deltaTime;
    float after = railFraction(travelled_);
    platform::Vec3 from = origin_ + platform::lerp(PointA, PointB, before);
    platform::Vec3 to = origin_ + platform::lerp(PointA, PointB, after);
    transform().setPosition(to);
    platform::Vec3 way{to.x - from.x, 0, to.z - from.z};
    // A paused frame has no direction to face, so the old rotation stays. Height is left out to
    // keep the target upright.
    if (FaceTravel && way.sqrLength() > 1e-10f) transform().setRotation(platform::Quat::lookRotation(way));
}
