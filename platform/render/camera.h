// Cameras: several per scene, drawn in depth order, each into its rectangle of the screen.
// The main camera is the first enabled camera whose scene object has the tag "MainCamera".
#pragma once
#include <vector>

#include "platform/core/core.h"
#include "platform/render/matrix.h"
#include "platform/render/screen.h"

namespace platform {

class Camera : public Component {
public:
    float fieldOfView = 60;         // vertical, degrees; game code eases it toward a zoom
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;                // lower draws first; higher draws over it
    Vec2 viewportPosition{0, 0};    // lower-left corner, fraction of the screen
    Vec2 viewportSize{1, 1};        // fraction of the screen
    bool clearSky = true;           // false: keeps what earlier cameras drew, clears depth only
    // The part of its rectangle the camera draws into, as fractions of it (lower-left corner and
    // size); the rest keeps what lay under it (black under the first camera). The projection is
    // the whole rectangle's: a scope's lens cuts the view without moving it.
    Vec2 scissorPosition{0, 0};
    Vec2 scissorSize{1, 1};
    // Draws only inside the ellipse the scissor rectangle holds (a scope's round lens); beyond
    // it, as beyond the rectangle, what lay under stays.
    bool roundScissor = false;

    static void describe(TypeBuilder<Camera>& t);

    // The world point at screen pixel (x, y) (origin lower-left) and z world units in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screenXYDepth) const;
    // Screen pixel (x, y) of a world point and its depth in front of the camera (negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The camera's rectangle on the screen in pixels: x, y (lower-left), width, height.
    void pixelRect(int& x, int& y, int& w, int& h) const;
    // The part of pixelRect drawn into, in the same pixels: the scissor fractions rounded outward.
    void scissorRect(int& x, int& y, int& w, int& h) const;
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // The first enabled camera tagged "MainCamera" on an active object, or null.
    static Camera* main(Engine& engine);
    // Every camera on an active object, enabled or not, in scene order.
    static std::vector<Camera*> all(Engine& engine);

private:
    Screen screen() const;
};

}  // namespace platform
