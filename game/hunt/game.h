// Game: the controller of one hunt. Its static hunt counters are what every hunt component
// reads and changes; they are set afresh when each hunt scene is created.
#pragma once
#include "platform/core/core.h"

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
};
