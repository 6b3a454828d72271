/*
 * Three independent effects for targets. Die_mon creates its template at start, hit counts its own
 * life and then removes its object, and RGB_Damaged colours renderers in a routine that spans
 * several frames. The flash can be started by the on-screen button or by the message
 * "Damaged_RGB", both through startFlash.
 */
#include "game/quarry/quarry_effects.h"

#include "platform/gui/gui.h"
#include "platform/render/render.h"

void Die_mon::describe(platform::TypeBuilder<Die_mon>& t) { t.field("textui", &Die_mon::textui); }

void Die_mon::onStart() {
    if (!textui.empty()) engine().instantiate(textui, transform().position(), transform().rotation());
}

void hit::describe(platform::TypeBuilder<hit>& t) {
    t.field("particle_time", &hit::particle_time).field("time_ExpTime", &hit::time_ExpTime);
}

// Clears any value set through the registered field, so the life is counted from zero.
void hit::onStart() { time_ExpTime = 0; }

void hit::onFrame() {
    // The frame that reaches particle_time still only counts; the object goes on the next one.
    if (time_ExpTime < particle_time) time_ExpTime += engine().time().deltaTime;
    else engine().remove(gameObject());
}

void RGB_Damaged::describe(platform::TypeBuilder<RGB_Damaged>& t) {
    t.field("OB", &RGB_Damaged::OB);
    t.message("Damaged_RGB", &RGB_Damaged::startFlash);
}

void RGB_Damaged::onGui() {
    auto* gui = engine().findSystem<platform::GuiOverlay>();
    if (gui && gui->button({0, 0, 200, 200}, "sdsd")) startFlash();
}

void RGB_Damaged::startFlash() { startRoutine(Damaged_RGB()); }

platform::Routine RGB_Damaged::Damaged_RGB() {
    // Held as handles: a renderer may be gone by the time the flash ends.
    std::vector<platform::Ref<platform::RendererComponent>> flashed;
    if (platform::GameObject* ob = OB.get())
        for (auto* r : ob->getComponentsInChildren<platform::RendererComponent>(true)) {
            r->setColor(platform::Color::red());
            flashed.emplace_back(r);
        }
    co_await platform::waitSeconds(0.2);
    for (auto& r : flashed)
        if (r) r->setColor({0.5f, 0.5f, 0.5f, 1});
}
