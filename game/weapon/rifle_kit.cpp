#include "game/weapon/rifle_kit.h"

#include <cmath>

#include "platform/render/render.h"

using platform::Color;
using platform::Texture;
namespace synth = platform::synth;

namespace rifle_kit {
namespace {

synth::Voice sweep(synth::Wave wave, float fromHz, float toHz, float start, float seconds, float volume) {
    synth::Voice v = synth::tone(fromHz, seconds, wave, volume);
    v.endHz = toHz;
    v.start = start;
    v.envelope = {0.001f, seconds * 0.4f, 0.2f, seconds * 0.5f};
    return v;
}

// A short metallic tick: a bright noise snap over a ringing square tone.
std::vector<synth::Voice> tick(float start, float ringHz, float volume) {
    synth::Voice snap = synth::noiseBurst(0.03f, 7000, volume);
    snap.start = start;
    return {snap, sweep(synth::Wave::Square, ringHz, ringHz * 0.9f, start, 0.05f, volume * 0.25f)};
}

std::vector<synth::Voice> join(std::vector<synth::Voice> a, const std::vector<synth::Voice>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

platform::ClipHandle makeShot() {
    synth::Voice crack = synth::noiseBurst(0.12f, 9000, 1.0f);
    synth::Voice blast = synth::noiseBurst(0.9f, 1800, 0.9f);
    synth::Voice boom = sweep(synth::Wave::Sine, 140, 38, 0, 0.5f, 0.8f);
    synth::Voice echo = synth::noiseBurst(0.8f, 700, 0.3f);
    echo.start = 0.25f;
    return synth::make(kShot, {crack, blast, boom, echo}, 7);
}

platform::ClipHandle makeBoltOpen() {
    // Lift the handle, then draw the bolt back: two ticks, the second lower.
    return synth::make(kBoltOpen, join(tick(0, 2400, 0.6f), tick(0.18f, 1500, 0.7f)), 11);
}

platform::ClipHandle makeBoltClose() {
    // Push the bolt home, then turn the handle down: the second tick is the sharper.
    return synth::make(kBoltClose, join(tick(0, 1400, 0.7f), tick(0.14f, 2600, 0.8f)), 13);
}

platform::ClipHandle makeEmptyClick() { return synth::make(kEmpty, tick(0, 3200, 0.5f), 17); }

std::shared_ptr<Texture> makeCrosshair(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear(), kCrosshair);
    int c = size / 2, gap = size / 10;
    for (int i = 0; i < size; ++i) {
        if (std::abs(i - c) <= gap) continue;
        for (int w = -1; w <= 0; ++w) {
            t->setPixel(i, c + w, Color::white());
            t->setPixel(c + w, i, Color::white());
        }
    }
    t->setPixel(c, c, Color::white());
    return t;
}

namespace {

// The lens's radius in the units scopePixel takes.
constexpr float kLens = 0.27f;

// What the scope shows at one point, the lens's centre at 0 and its edge kLens away.
Color scopePixel(float x, float y) {
    constexpr float lens = kLens, rim = 0.012f;
    float r = std::sqrt(x * x + y * y);
    if (r > lens) return Color::black();
    if (r > lens - rim) return {0, 0, 0, (r - (lens - rim)) / rim * 0.5f + 0.5f};
    float ax = std::fabs(x), ay = std::fabs(y);
    // Thick posts toward the rim, thin hairs in the middle, one mark every 0.02 along the hairs.
    float half = r > lens * 0.45f ? 0.004f : 0.0012f;
    bool hair = ax <= half || ay <= half;
    bool mark = r <= lens * 0.45f && ((ay <= 0.004f && std::fmod(ax, 0.02f) < 0.0015f) ||
                                      (ax <= 0.004f && std::fmod(ay, 0.02f) < 0.0015f));
    if (hair || mark) return Color::black();
    return Color::clear();
}

}  // namespace

std::shared_ptr<Texture> makeScope(int size) {
    auto t = std::make_shared<Texture>(size, size, Color::black(), kScope);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float x = ((static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2 - 1) * kLens;
            float y = ((static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2 - 1) * kLens;
            t->setPixel(px, py, scopePixel(x, y));
        }
    t->mipmaps = false;  // shown larger than it is, never smaller
    t->gpuOnly = true;   // nothing reads it back once drawn
    return t;
}

namespace {

// Inside kClearFrom of the lens's radius the picture is clear but for the reticle, and the
// reticle keeps within kBand of the hairs (posts and marks 0.0148 of the radius); both keep two
// texels of a 512 picture clear of smooth sampling's reach.
constexpr float kClearFrom = 0.945f, kBand = 0.024f;
// The ring's outer polygon holds the lens's circle with two texels to spare.
constexpr float kRimOut = 1.012f;
constexpr int kRingSegments = 48;  // a multiple of 8: the square's corners fall between segments

void addQuad(std::vector<platform::Vec2>& out, platform::Vec2 a, platform::Vec2 b, platform::Vec2 c, platform::Vec2 d) {
    for (platform::Vec2 p : {a, b, c, a, c, d}) out.push_back(p);
}

// A rectangle of lens coordinates (centre 0, radius 1) as fractions of the square.
void addBand(std::vector<platform::Vec2>& out, float x0, float y0, float x1, float y1) {
    auto f = [](float x, float y) { return platform::Vec2{0.5f + x * 0.5f, 0.5f + y * 0.5f}; };
    addQuad(out, f(x0, y0), f(x1, y0), f(x1, y1), f(x0, y1));
}

}  // namespace

std::vector<platform::Vec2> scopeCover() {
    std::vector<platform::Vec2> out;
    auto at = [](float radius, float angle) { return platform::Vec2{0.5f + 0.5f * radius * std::cos(angle), 0.5f + 0.5f * radius * std::sin(angle)}; };
    for (int i = 0; i < kRingSegments; ++i) {
        float a0 = 2 * platform::kPi * static_cast<float>(i) / kRingSegments, a1 = 2 * platform::kPi * static_cast<float>(i + 1) / kRingSegments;
        // Out past the rim's outer edge (beyond it the camera draws nothing and the screen is
        // black already), but not past the square's side.
        auto edge = [](float a) { return std::min(kRimOut, 1 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a)))); };
        addQuad(out, at(kClearFrom, a0), at(edge(a0), a0), at(edge(a1), a1), at(kClearFrom, a1));
    }
    // The bands reach the ring's corners on the axes, a sliver past its chords: the reticle's
    // posts run on unbroken, and the few pixels drawn twice are black or clear.
    const float reach = kClearFrom;
    addBand(out, -reach, -kBand, reach, kBand);
    addBand(out, -kBand, -reach, kBand, -kBand);
    addBand(out, -kBand, kBand, kBand, reach);
    return out;
}

void install(platform::Engine& engine) {
    if (auto* audio = engine.findSystem<platform::Audio>())
        for (auto& clip : {makeShot(), makeBoltOpen(), makeBoltClose(), makeEmptyClick()}) audio->addClip(clip);
    if (auto* renderer = engine.findSystem<platform::Renderer>()) {
        if (!renderer->hasTexture(kCrosshair)) renderer->registerTexture(kCrosshair, makeCrosshair());
        // Drawing the scope takes a moment, spent only where something will show it (a headless
        // run gets a small one, so the scope's backdrop still finds its texture); a second rig
        // in the same run keeps the first one's.
        if (!renderer->hasTexture(kScope)) renderer->registerTexture(kScope, makeScope(engine.headless() ? 16 : 512));
    }
}

}  // namespace rifle_kit
