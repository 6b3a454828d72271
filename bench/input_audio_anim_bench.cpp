#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"

using namespace platform;

// A busy frame of input: ten fingers moving, a key pressed, the stick pushed, then the frame step.
static void BM_InputFrameWithTenFingers(benchmark::State& state) {
    Engine engine(quietEngine());
    Input input(engine);
    for (int f = 0; f < 10; ++f) input.injectTouch(f, TouchPhase::Began, {100.0f * f, 300});
    input.beginFrame();
    float x = 0;
    for (auto _ : state) {
        x = x > 500 ? 0 : x + 1;
        for (int f = 0; f < 10; ++f) input.injectTouch(f, TouchPhase::Moved, {100.0f * f + x, 300});
        input.injectKey(Key::W, true);
        input.injectGamepadAxis(0, GamepadAxis::LeftX, 0.7f);
        input.beginFrame();
        benchmark::DoNotOptimize(input.axis("Horizontal"));
    }
}
BENCHMARK(BM_InputFrameWithTenFingers);

// 100 rifles, each cross-fading two clips over a three-transform model.
static void BM_Animate100Rifles(benchmark::State& state) {
    Engine engine(quietEngine());
    AnimationTrack recoil{"Body", {{0, {0, 0, 0}}, {0.1f, {0, 0, -0.1f}}, {0.5f, {0, 0, 0}}},
                          {{0, Quat::euler(0, 0, 0)}, {0.1f, Quat::euler(-8, 0, 0)}, {0.5f, Quat::euler(0, 0, 0)}}, {}};
    AnimationTrack bolt{"Body/Bolt", {{0, {0, 0, 0}}, {0.5f, {0, 0, -0.2f}}, {1, {0, 0, 0}}}, {}, {}};
    std::vector<Animation*> rifles;
    for (int i = 0; i < 100; ++i) {
        GameObject* rifle = engine.createObject("Rifle");
        GameObject* body = engine.createObject("Body", rifle);
        engine.createObject("Bolt", body);
        auto* a = rifle->addComponent<Animation>();
        a->addClip({"Shoot", WrapMode::Loop, 0.5f, {recoil}});
        a->addClip({"Bolt", WrapMode::Loop, 1, {bolt}});
        a->play("Shoot");
        a->crossFade("Bolt", 1000);  // keep both weighted for the whole run
        rifles.push_back(a);
    }
    for (auto _ : state)
        for (Animation* a : rifles) a->advance(1.0f / 60);
}
BENCHMARK(BM_Animate100Rifles);

// Making the game's gunshot: a filtered noise burst over a low thump, 0.4 s at 22 kHz.
static void BM_SynthGunshot(benchmark::State& state) {
    std::vector<synth::Voice> voices = {synth::noiseBurst(0.4f, 2500), synth::tone(70, 0.25f, synth::Wave::Sine)};
    for (auto _ : state) benchmark::DoNotOptimize(synth::make("gunshot", voices));
}
BENCHMARK(BM_SynthGunshot);
