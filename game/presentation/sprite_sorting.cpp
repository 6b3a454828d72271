/*
 * Turns a sprite's height into a drawing order, lower sprites getting higher numbers. Both
 * components go through spriteSortingOrder and setSortingOrder, one a single time at start, the
 * other again on each frame because its body keeps moving. The walking is done in the fixed step,
 * apart from the sorting.
 */
#include "game/presentation/sprite_sorting.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/physics/body2d.h"
#include "platform/render/renderers.h"

int spriteSortingOrder(float height, float offset) {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return -static_cast<int>(std::nearbyint(height - offset));
}

namespace {
void setSortingOrder(platform::Component& self, int order) {
    if (auto* r = self.getComponent<platform::RendererComponent>()) r->sortingOrder = order;
}
}  // namespace

void SpriteSorter::describe(platform::TypeBuilder<SpriteSorter>& t) {
    t.field("sortOrderOffset", &SpriteSorter::sortOrderOffset);
}

void SpriteSorter::onStart() {
    sortIndex = -spriteSortingOrder(transform().position().y, sortOrderOffset);
    setSortingOrder(*this, -sortIndex);
    engine().remove(*this);  // a still sprite is sorted once
}

void TopDownCharacter::describe(platform::TypeBuilder<TopDownCharacter>& t) {
    t.field("minMoveValue", &TopDownCharacter::minMoveValue).field("moveSpeed", &TopDownCharacter::moveSpeed);
    t.field("pixelsPerUnit", &TopDownCharacter::pixelsPerUnit).field("sortOrderOffset", &TopDownCharacter::sortOrderOffset);
}

void TopDownCharacter::sort() {
    // The index is kept with its sign reversed and negated again for the renderer: height 3.4 with
    // offset 1 gives 2.4, rounded to 2, so the order is -2.
    sortIndex = -spriteSortingOrder(transform().position().y, sortOrderOffset);
    setSortingOrder(*this, -sortIndex);
}

void TopDownCharacter::onStart() { sort(); }

void TopDownCharacter::onFrame() { sort(); }

void TopDownCharacter::onFixedStep() {
    speed = moveSpeed * static_cast<float>(pixelsPerUnit);
    auto* input = engine().findSystem<platform::Input>();
    auto* body = getComponent<platform::Body2D>();
    if (!input || !body) return;
    float push = speed * engine().time().fixedDeltaTime;  // the step's own length is its frame time
    float h = input->axis("Horizontal");
    float v = input->axis("Vertical");
    // Past the dead zone the push does not grow with the axis value: 6 x 32 over a step of 0.02 s
    // gives 3.84. The axes are tested apart, so a diagonal gets both forces.
    if (h > minMoveValue) body->addForce({push, 0});
    if (h < -minMoveValue) body->addForce({-push, 0});
    if (v > minMoveValue) body->addForce({0, push});
    if (v < -minMoveValue) body->addForce({0, -push});
}
