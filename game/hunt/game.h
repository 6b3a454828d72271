// Game: the controller of one hunt. Its static hunt counters are what every hunt component
// reads and changes; they are set afresh when each hunt scene is created.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/ui/widgets.h"

class Game : public platform::Component {
public:
    // --- hunt counters (all 0 when the program starts) ---
    static inline int damage = 0;            // damage of one bullet hit
    static inline float zoom = 0;            // zoomed field of view in degrees (30 - zoom figure)
    static inline int ammo = 0;              // ammunition left in this hunt
    static inline int killed_mon = 0;        // targets killed in this hunt
    static inline int gold = 0;              // gold earned in this hunt
    static inline int game_state = 0;        // 0 playing, 1 paused, 8 cleared, 9 game over
    static inline float cooldowntime = 0;    // seconds the rifle waits after a shot before the bolt cycles

    static constexpr int kPlaying = 0, kPaused = 1, kCleared = 8, kGameOver = 9;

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

private:
    std::array<float, 4> weaponFigures(int weapon, int level) const;
    void showRifle();
    void showCounters();
    void runEndActions();
    void applyState();
    void endHunt(const platform::AudioClipRef& sound);
    void wearSkin();
    void leave(bool raiseMaxScore, bool advanceStage, bool interstitial, const std::string& scene);
    bool backPressed() const;

    bool gameover = false;   // the game-over actions have run
    bool gameclear = false;  // the clear actions have run
    float senfloat = 0;      // last scroll bar value (sensitivity / 10)
};
