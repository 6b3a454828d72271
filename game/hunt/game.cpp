/*
 * Runs a hunt from its creation to its exit. Creation resets the engine's shared HuntCounters and
 * fills in the chosen weapon's figures. Every frame then puts the counters on the HUD, runs the
 * actions of a newly reached end once, and matches forms and clock to the state. Other components
 * end the hunt just by writing game_state, which is polled here rather than called in. The exits
 * share leave(), which restores the clock and writes the tallies before it loads the next scene.
 */
#include "game/hunt/game.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "game/ads/ad_manager.h"
#include "game/hunt/hunt_stats.h"
#include "game/save/data_manager.h"
#include "game/weapon/data_base_script.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderers.h"

namespace {

// Numbers in the start-up log read as a player would write them: 20, 0.8, 21.
std::string shortest(float v) {
    // to_chars writes no terminating zero, so the string is built up to the end pointer it
    // returns. For 0.8f this gives "0.8", where to_string would give "0.800000".
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

void setShown(const platform::ObjectRef& object, bool shown) {
    if (object) object->setActive(shown);
}

constexpr float kFirstSensitivity = 4;

// A stored count moved on by `by`, held at the ends of the int range: the store may hold any
// int, and a count that wrapped would turn a lifetime of kills negative.
int countPlus(int stored, int by) {
    // The sum is made in long long because an int overflow would already be undefined before clamp
    // saw it: INT_MAX plus 3 stays INT_MAX.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(stored) + by, INT_MIN, INT_MAX));
}

}  // namespace

// Defined here because the header only forward-declares Material, and a vector of it can be built
// and destroyed only where the type is complete.
Game::Game() = default;
Game::~Game() = default;

HuntCounters& Game::counters(platform::Engine& engine) { return engine.state<HuntCounters>(); }

// The quoted names are what scene data and buttons refer to, so they must keep their spelling even
// if a member is renamed.
void Game::describe(platform::TypeBuilder<Game>& t) {
    t.field("ammo2", &Game::ammo2).field("killed_mon2", &Game::killed_mon2).field("gold2", &Game::gold2);
    t.field("PasueForm", &Game::PasueForm).field("OtherForm", &Game::OtherForm);
    t.field("GameOverForm", &Game::GameOverForm).field("GameClearForm", &Game::GameClearForm);
    t.field("gunob", &Game::gunob).field("playerob", &Game::playerob).field("charmat", &Game::charmat);
    t.field("redback", &Game::redback).field("sfx_gameover", &Game::sfx_gameover);
    t.field("sfx_gameclear", &Game::sfx_gameclear).field("senob", &Game::senob).field("senscroll", &Game::senscroll);
    t.message("pause", &Game::pause).message("resume", &Game::resume);
    t.message("main_scene", &Game::main_scene).message("restart_scene", &Game::restart_scene);
    t.message("restart_hunting", &Game::restart_hunting).message("main_hunting", &Game::main_hunting);
    t.message("next_hunting", &Game::next_hunting).message("sensity", &Game::sensity);
}

void Game::onCreate() {
    hunt().gold = 0;
    hunt().killed_mon = 0;
    hunt().game_state = kPlaying;
    HuntStats::of(engine()).reset(engine().time().time);
    gameover = gameclear = false;
    // The hold and the scale are separate settings of the engine's clock, so both are reset; a
    // hold left from an earlier hunt would keep this one frozen.
    engine().time().releaseTimeScale();
    engine().time().setTimeScale(1);
    // Must come before showRifle: the rifle reads zoom and cooldowntime when it is first
    // activated, and would otherwise pick up figures from before this hunt.
    GetPlayerData();
    showRifle();
}

void Game::GetPlayerData() {
    int weapon = engine().prefs().getInt("gunnum");
    const auto& levels = Singleton<DataManager>::Instance(engine())->gameData.Weapon_Lv;
    // The stored weapon index may be any int. One outside the saved levels counts as level 0, but
    // the index itself is passed on unchanged.
    int level = weapon >= 0 && weapon < static_cast<int>(levels.size()) ? levels[weapon] : 0;
    auto figures = weaponFigures(weapon, level);
    hunt().damage = static_cast<int>(figures[0]);
    hunt().ammo = static_cast<int>(figures[1]);
    // The zoom figure loses its fraction before the subtraction: 9.7 becomes 9, giving a field of
    // view of 21 degrees. A larger figure therefore means a narrower view.
    hunt().zoom = static_cast<float>(30 - static_cast<int>(figures[2]));
    hunt().cooldowntime = figures[3];
    log("DAMAGE : " + std::to_string(hunt().damage));
    log("AMMO : " + std::to_string(hunt().ammo));
    log("RANGE : " + shortest(hunt().zoom));
    log("AT_SPEED : " + shortest(hunt().cooldowntime));
}

// A range started on its own (--scene range) has no catalogue from the start scene; the
// figures are the catalogue's own constants, so a stand-in copy gives the same hunt.
std::array<float, 4> Game::weaponFigures(int weapon, int level) const {
    if (const DataBaseScript* live = DataBaseScript::instance.in(engine())) return live->DataGetWeapon(weapon, level);
    log("Game: no weapon catalogue is live (the start scene brings it); the catalogue's own figures are used");
    return DataBaseScript().DataGetWeapon(weapon, level);
}

// Only switches a model on and never switches the others off, so it relies on the gunob models
// starting inactive.
void Game::showRifle() {
    int weapon = engine().prefs().getInt("gunnum");
    if (weapon >= 0 && weapon < static_cast<int>(gunob.size())) setShown(gunob[weapon], true);
    else log("Game: weapon " + std::to_string(weapon) + " has no rifle model in gunob");
}

void Game::onStart() {
    auto& prefs = engine().prefs();
    float stored = prefs.getFloat("sensity");
    // Unset (0), or not a number a player could have chosen: the first-run sensitivity again.
    if (stored == 0 || !std::isfinite(stored)) prefs.setFloat("sensity", stored = kFirstSensitivity);
    // Runs after the isfinite test because clamp would let a NaN through. The clamped value serves
    // this hunt; the stored one is not rewritten here.
    stored = std::clamp(stored, 0.0f, 10.0f);
    sensity(stored);
    // The scroll bar works on a tenth of the sensitivity, so 4 is shown as 0.4. senfloat is kept
    // even without a bar, and resume() then uses it.
    senfloat = stored * 0.1f;
    if (senscroll) senscroll->setValue(senfloat);
    wearSkin();
}

void Game::wearSkin() {
    int skin = engine().prefs().getInt("char");
    if (skin < 0 || skin >= static_cast<int>(charmat.size())) {
        log("Game: skin " + std::to_string(skin) + " has no material in charmat");
        return;
    }
    // At most the first two body models are dressed; empty handles and models without a renderer
    // are passed over.
    for (std::size_t i = 0; i < playerob.size() && i < 2; ++i) {
        if (!playerob[i]) continue;
        if (auto* body = playerob[i]->getComponent<platform::RendererComponent>()) body->setMaterial(charmat[skin]);
    }
}

void Game::sensity(float i) {
    if (senob) engine().sendMessage(*senob.get(), "receivesensity", i);
}

// The back key is read last, so a pause made here gets its form and its hold on the clock in the
// next frame's applyState. It is accepted only while playing, so it cannot turn an ended hunt into
// a paused one.
void Game::onFrame() {
    showCounters();
    runEndActions();
    applyState();
    if (hunt().game_state == kPlaying && backPressed()) hunt().game_state = kPaused;
}

void Game::showCounters() {
    if (ammo2) ammo2->text = std::to_string(hunt().ammo);
    if (killed_mon2) killed_mon2->text = std::to_string(hunt().killed_mon);
    if (gold2) gold2->text = std::to_string(hunt().gold);
}

// The state stays at cleared or game over for many frames, so the two flags keep the gold from
// being banked and the sound from being played again on each of them.
void Game::runEndActions() {
    if (hunt().game_state == kCleared && !gameclear) {
        endHunt(sfx_gameclear);
        auto& prefs = engine().prefs();
        // Progress only moves up: clearing stage 3 again with clear_stage at 7 leaves 7.
        if (prefs.getInt("clear_stage") < prefs.getInt("stage")) prefs.setInt("clear_stage", prefs.getInt("stage"));
        gameclear = true;
        AdManager::requestInterstitial(engine());
    } else if (hunt().game_state == kGameOver && !gameover) {
        endHunt(sfx_gameover);
        gameover = true;
        AdManager::requestInterstitial(engine());
    }
}

// What both ends share: the hunt's gold is banked and saved, and its end sounds.
void Game::endHunt(const platform::AudioClipRef& sound) {
    HuntStats::of(engine()).ended = engine().time().time;
    DataManager* data = Singleton<DataManager>::Instance(engine());
    // The gold from before the hunt's share is kept because noteGold takes it once the record has
    // already changed. leave() banks kills but no gold, so gold enters the record here only when a
    // hunt reaches an end.
    const std::int32_t before = data->gameData.gold;
    data->gameData.gold = addGold(before, hunt().gold);
    data->SaveData();
    data->noteGold(before, "hunt banked");
    if (auto* source = getComponent<platform::AudioSource>()) source->playOneShot(sound);
}

// The hold on the clock follows the state each frame; the clock itself (time.h) makes the hold
// win over the cinematic camera's easing in whatever order the two run. States of no name
// leave the forms and the clock as they are.
void Game::applyState() {
    showForms();
    platform::GameTime& time = engine().time();
    if (holdsClock(hunt().game_state)) time.holdTimeScale();
    else if (hunt().game_state == kPlaying) time.releaseTimeScale();
}

// Runs every frame, so a change made elsewhere to a form named for the current state lasts only
// until the next call. Playing and paused do not touch GameClearForm or redback.
void Game::showForms() {
    switch (hunt().game_state) {
    case kPlaying:
        setShown(OtherForm, true), setShown(PasueForm, false), setShown(GameOverForm, false);
        break;
    case kPaused:
        setShown(PasueForm, true), setShown(OtherForm, false), setShown(GameOverForm, false);
        break;
    case kCleared:
        setShown(GameClearForm, true), setShown(OtherForm, false), setShown(PasueForm, false);
        break;
    case kGameOver:
        setShown(GameOverForm, true), setShown(redback, true);
        setShown(OtherForm, false), setShown(PasueForm, false);
        break;
    default:
        break;
    }
}

// The clock belongs to the engine and outlives this component, so a hold left behind would freeze
// whatever scene follows.
void Game::onRemove() { engine().time().releaseTimeScale(); }

// An engine without an Input system simply never reports the back key.
bool Game::backPressed() const {
    const auto* input = engine().findSystem<platform::Input>();
    return input && input->backPressed();
}

void Game::pause() {
    if (hunt().game_state == kPlaying) hunt().game_state = kPaused;
}

void Game::resume() {
    hunt().game_state = kPlaying;
    // Released at once rather than waiting for the next applyState, so the clock is free as soon
    // as the button is handled.
    engine().time().releaseTimeScale();
    engine().time().setTimeScale(1);
    // The bar's 0 to 1 is turned back into a sensitivity: 0.4 is sent to the rifle and stored as
    // 4.
    if (senscroll) senfloat = senscroll->value();
    sensity(senfloat * 10);
    engine().prefs().setFloat("sensity", senfloat * 10);
}

// Everything is written before loadScene so that the next scene finds the new values. Kills are
// added to the lifetime count, while max_score is only replaced by a higher one: 12 kills against
// a best of 20 change the first and not the second.
void Game::leave(bool raiseMaxScore, bool advanceStage, bool interstitial, const std::string& scene) {
    engine().time().releaseTimeScale();
    engine().time().setTimeScale(1);
    auto& prefs = engine().prefs();
    prefs.setInt("killed_monster", countPlus(prefs.getInt("killed_monster"), hunt().killed_mon));
    if (raiseMaxScore && prefs.getInt("max_score") < hunt().killed_mon) prefs.setInt("max_score", hunt().killed_mon);
    if (advanceStage) prefs.setInt("stage", countPlus(prefs.getInt("stage"), 1));
    if (interstitial) AdManager::requestInterstitial(engine());
    engine().loadScene(scene);
}

void Game::main_scene() { leave(true, false, false, "loading_tomain"); }
void Game::restart_scene() {
    // Mode 1 is the mission; any other stored value restarts survival.
    bool mission = engine().prefs().getInt("mode") == 1;
    leave(true, false, true, mission ? "loading_tomission" : "loading_tosurvival");
}
// The three mission exits leave max_score alone, and only next_hunting moves the stage on, for
// example from 4 to 5.
void Game::restart_hunting() { leave(false, false, true, "loading_tomission"); }
void Game::main_hunting() { leave(false, false, true, "loading_tomain"); }
void Game::next_hunting() { leave(false, true, true, "loading_tomission"); }
