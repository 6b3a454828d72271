/*
 * Turns a camera's viewport fractions, field of view and transform into pixel rectangles, matrices
 * and conversions between screen and world points. The screen size comes from the engine's
 * renderer and passes through pixelRect, on which the scissor, the aspect and both conversions
 * build. Nothing is cached here, so a changed field counts from the next call.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/render/renderer.h"

namespace platform {

// Without a renderer system the default Screen stands in.
Screen screenOf(const Engine& engine) {
    if (const Renderer* r = engine.findSystem<Renderer>()) return r->screen();
    return Screen{};
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
    t.field("depth", &Camera::depth).field("viewportPosition", &Camera::viewportPosition);
    t.field("viewportSize", &Camera::viewportSize).field("clearSky", &Camera::clearSky);
}

Screen Camera::screen() const { return screenOf(engine()); }

void Camera::pixelRect(int& x, int& y, int& w, int& h) const {
    Screen s = screen();
    x = static_cast<int>(std::lround(viewportPosition.x * s.width));
    y = static_cast<int>(std::lround(viewportPosition.y * s.height));
    // At least one pixel, because aspect() and screenToWorldPoint divide by these sizes.
    w = std::max(1, static_cast<int>(std::lround(viewportSize.x * s.width)));
    h = std::max(1, static_cast<int>(std::lround(viewportSize.y * s.height)));
}

void Camera::scissorRect(int& x, int& y, int& w, int& h) const {
    int vx, vy, vw, vh;
    pixelRect(vx, vy, vw, vh);
    float x0 = std::clamp(scissorPosition.x, 0.0f, 1.0f), y0 = std::clamp(scissorPosition.y, 0.0f, 1.0f);
    // The lower bound x0 or y0 turns a negative size into an empty rectangle.
    float x1 = std::clamp(scissorPosition.x + scissorSize.x, x0, 1.0f), y1 = std::clamp(scissorPosition.y + scissorSize.y, y0, 1.0f);
    // Across 101 pixels from 0, position 0.25 and size 0.5 give 25.25 to 75.75, so x is 25 and w
    // is 51.
    x = vx + static_cast<int>(std::floor(x0 * vw)), y = vy + static_cast<int>(std::floor(y0 * vh));
    w = vx + static_cast<int>(std::ceil(x1 * vw)) - x, h = vy + static_cast<int>(std::ceil(y1 * vh)) - y;
}

float Camera::aspect() const {
    int x, y, w, h;
    pixelRect(x, y, w, h);
    return static_cast<float>(w) / static_cast<float>(h);
}

Mat4 Camera::viewMatrix() const { return Mat4::view(transform().position(), transform().rotation()); }

Mat4 Camera::projectionMatrix() const {
    float n = std::max(1e-4f, nearClip);
    // Keeps far beyond near, as equal planes would divide by zero.
    return Mat4::perspective(std::clamp(fieldOfView, 0.01f, 179.0f), aspect(), n, std::max(n * 1.001f, farClip));
}

Vec3 Camera::screenToWorldPoint(Vec3 p) const {
    int x, y, w, h;
    pixelRect(x, y, w, h);
    // The same clamp as in projectionMatrix, so points match the drawn picture.
    float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    float nx = 2.0f * (p.x - x) / w - 1.0f, ny = 2.0f * (p.y - y) / h - 1.0f;
    // p.z is depth along the view axis, not distance along the ray.
    Vec3 local{nx * p.z * t * aspect(), ny * p.z * t, p.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    int x, y, w, h;
    pixelRect(x, y, w, h);
    float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    // In the camera's own plane the division below breaks down, so the rectangle's centre is
    // returned.
    if (std::fabs(local.z) < 1e-6f) return {static_cast<float>(x) + w * 0.5f, static_cast<float>(y) + h * 0.5f, local.z};
    // Behind the camera the negative z mirrors x and y; callers must check the returned depth.
    float nx = local.x / (local.z * t * aspect()), ny = local.y / (local.z * t);
    return {x + (nx + 1.0f) * 0.5f * w, y + (ny + 1.0f) * 0.5f * h, local.z};
}

Camera* Camera::main(Engine& engine) {
    for (Camera* c : all(engine))
        if (c->enabled() && c->gameObject().tag == "MainCamera") return c;
    return nullptr;
}

std::vector<Camera*> Camera::all(Engine& engine) {
    return engine.world().findComponents<Camera>();
}

}  // namespace platform
