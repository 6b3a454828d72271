// The hunt counters: the figures and tallies of the running hunt, set afresh when each hunt
// scene is created. They belong to the engine that runs the hunt (`Game::counters(engine)`),
// so two engines of one process (tests, benchmarks) never share a hunt and nothing is left
// over from an engine that is gone. A component that reads or writes them includes this
// header only; it declares `Game` with nothing heavier than the core's component and handle
// types, so reaching the counters pulls in no HUD, UI, render or audio header
// (game/hunt/game.h adds those for code that works with the HUD's fields).
//
// | counter        | written by                                              | read by                                   |
// |----------------|---------------------------------------------------------|-------------------------------------------|
// | `damage`       | Game, at creation (weapon figure)                       | hit zones (body, head)                    |
// | `zoom`         | Game, at creation (30 - the zoom figure)                | the rifle, when first activated           |
// | `ammo`         | Game at creation; the mission stage replaces it; the    | the HUD, the rifle                        |
// |                | rifle -1 per shot; an ammunition pickup +4              |                                           |
// | `killed_mon`   | Game (0 at creation); a target's health +1 per kill     | the HUD, the mission stage, the exits     |
// | `gold`         | Game (0 at creation); a target's health + its gold      | the HUD, the end of the hunt              |
// | `game_state`   | Game (0, 1 and back); the mission stage (8); the dead   | Game, the rifle's crosshair, the desktop  |
// |                | line and the player's contact (9)                       | controls, spawners, pickup makers, stage  |
// | `cooldowntime` | Game, at creation (weapon figure `at_speed`)            | the rifle, when first activated           |
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/audio/clip_ref.h"
#include "platform/core/component.h"

namespace platform {
class Label;
class ScrollBar;
struct Material;
template <class T> class TypeBuilder;
}  // namespace platform

// The counters of one engine's hunt (all 0 when the engine starts; the table above says who
// writes them).
struct HuntCounters {
    int damage = 0;            // damage of one bullet hit
    float zoom = 0;            // zoomed field of view in degrees (30 - zoom figure)
    int ammo = 0;              // ammunition left in this hunt
    int killed_mon = 0;        // targets killed in this hunt
    int gold = 0;              // gold earned in this hunt
    int game_state = 0;        // 0 playing, 1 paused, 8 cleared, 9 game over
    float cooldowntime = 0;    // seconds the rifle waits after a shot before the bolt cycles
};

// Game: the controller of one hunt (HUD, pause, the two ends, the exits) and the door to the
// hunt counters.
class Game : public platform::Component {
public:
    // The hunt counters of `engine`.
    static HuntCounters& counters(platform::Engine& engine);

    static constexpr int kPlaying = 0, kPaused = 1, kCleared = 8, kGameOver = 9;
    // Paused, cleared or over: the states in which the hunt holds the clock at 0.
    static bool holdsClock(int state) { return state == kPaused || state == kCleared || state == kGameOver; }

    // --- scene data ---
    platform::Ref<platform::Label> ammo2;        // HUD label showing `ammo`
    platform::Ref<platform::Label> killed_mon2;  // HUD label showing `killed_mon`
    platform::Ref<platform::Label> gold2;        // HUD label showing `gold`
    platform::ObjectRef PasueForm;               // pause form (sensitivity bar, resume, exits)
    platform::ObjectRef OtherForm;               // in-play HUD form
    platform::ObjectRef GameOverForm;
    platform::ObjectRef GameClearForm;
    std::vector<platform::ObjectRef> gunob;      // one rifle model per weapon index, all inactive
    std::vector<platform::ObjectRef> playerob;   // body models; the first two wear the skin
    std::vector<platform::Material> charmat;     // one skin per character index
    platform::ObjectRef redback;                 // red overlay shown at game over
    platform::AudioClipRef sfx_gameover;
    platform::AudioClipRef sfx_gameclear;
    platform::ObjectRef senob;                   // receives "receivesensity": the rifle's object
    platform::Ref<platform::ScrollBar> senscroll;  // sensitivity / 10

    Game();
    ~Game() override;
    static void describe(platform::TypeBuilder<Game>& t);

    // --- button operations, reached by name ---
    // Playing becomes paused; any other state is left alone.
    void pause();
    // Back to play at full speed, taking the sensitivity from the scroll bar and storing it.
    void resume();
    // Exits: each restores the clock, banks the kills under "killed_monster" and loads a loading scene.
    void main_scene();       // to the menu, raising "max_score"
    void restart_scene();    // this mode again, raising "max_score"
    void restart_hunting();  // the same mission stage again
    void main_hunting();     // to the menu from a mission
    void next_hunting();     // the next mission stage
    // Hands a sensitivity (0..10) to the rifle.
    void sensity(float i);
    // Fills the weapon counters from the chosen weapon and its level; runs once, at creation.
    void GetPlayerData();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onRemove() override;

private:
    std::array<float, 4> weaponFigures(int weapon, int level) const;
    void showRifle();
    void showCounters();
    void runEndActions();
    void applyState();  // the state's forms, and the hunt's hold on the clock while it holds one
    void showForms();   // the forms the state names, shown or hidden
    void endHunt(const platform::AudioClipRef& sound);
    void wearSkin();
    void leave(bool raiseMaxScore, bool advanceStage, bool interstitial, const std::string& scene);
    bool backPressed() const;
    HuntCounters& hunt() { return counters(engine()); }

    bool gameover = false;   // the game-over actions have run
    bool gameclear = false;  // the clear actions have run
    float senfloat = 0;      // last scroll bar value (sensitivity / 10)
};
