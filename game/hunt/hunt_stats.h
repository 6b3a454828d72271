// The hunt's statistics: every shot of the running hunt with where it struck and what it hit,
// and the notice of the last hit that the HUD's hit marker and pops show. Like the hunt counters
// they belong to the engine that runs the hunt (`HuntStats::of(engine)`), and they are set
// afresh when each hunt scene is created. A header of plain types: the rifle, the bullet and
// the hit zones include it without any HUD header.
//
// | what              | written by                                          | read by                         |
// |-------------------|-----------------------------------------------------|---------------------------------|
// | reset, `started`  | Game, at creation                                   | the results card (the time)     |
// | a shot            | the rifle, as each bullet leaves (`fired`)          | the results card and its plot   |
// | where it struck   | the bullet, at its first strike (`struck`)          | the plot (the distance)         |
// | a hit, a kill     | the body and head hit zones (`hit`)                 | the card, the hit marker, pops  |
// | `ended`           | Game, on the first frame of the clear or game over  | the results card (the time)     |
#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

// One shot of the hunt.
struct ShotRecord {
    double time = 0;           // game clock at the shot, seconds since the hunt began
    platform::Vec3 from{};     // where the bullet left
    float distance = -1;       // metres to what it first struck; -1 while it struck nothing
    bool hit = false;          // it struck a target's body or head
    bool head = false;         // it struck a head
    bool kill = false;         // it killed
    int gold = 0;              // gold its kills earned
};

// The last hit a bullet made, for the HUD: `serial` grows with every hit.
struct HitNotice {
    int serial = 0;
    int shot = -1;  // the shot that hit (an index into the shots)
};

// The statistics of one engine's hunt (the table above says who writes them).
struct HuntStats {
    std::vector<ShotRecord> shots;
    HitNotice lastHit;
    double started = 0;  // game clock when the hunt began
    double ended = -1;   // game clock when it ended (clear or game over); -1 while it runs

    // The statistics of `engine`'s hunt.
    static HuntStats& of(platform::Engine& engine) { return engine.state<HuntStats>(); }

    // A new hunt beginning at game clock `now`.
    void reset(double now) { *this = HuntStats{}, started = now; }
    // A bullet left `from` at game clock `now`; returns the shot's index.
    int fired(double now, platform::Vec3 from) {
        shots.push_back({now - started, from});
        return static_cast<int>(shots.size()) - 1;
    }
    // Shot `shot` struck something at `point` (only its first strike counts).
    void struck(int shot, platform::Vec3 point) {
        if (ShotRecord* s = find(shot); s && s->distance < 0) s->distance = platform::distance(s->from, point);
    }
    // Shot `shot` hit a body or a head, and killed a target worth `gold` when `kill`.
    void hit(int shot, bool head, bool kill, int gold) {
        ShotRecord* s = find(shot);
        if (!s) return;
        s->hit = true, s->head = s->head || head;
        if (kill) s->kill = true, s->gold += gold;
        lastHit = {lastHit.serial + 1, shot};
    }

    // --- tallies for the results card ---
    int hits() const { return count([](const ShotRecord& s) { return s.hit; }); }
    int headShots() const { return count([](const ShotRecord& s) { return s.head; }); }
    // Hits over shots, 0 to 1 (0 with no shot).
    float accuracy() const { return shots.empty() ? 0 : static_cast<float>(hits()) / static_cast<float>(shots.size()); }
    // The farthest a killing shot struck, metres (0 with no kill).
    float longestKill() const {
        float best = 0;
        for (const ShotRecord& s : shots)
            if (s.kill) best = std::max(best, s.distance);
        return best;
    }
    // Game seconds the hunt ran: until its end, or until `now` while it runs.
    double seconds(double now) const { return (ended >= 0 ? ended : now) - started; }

private:
    ShotRecord* find(int shot) {
        return shot >= 0 && shot < static_cast<int>(shots.size()) ? &shots[static_cast<std::size_t>(shot)] : nullptr;
    }
    template <class F>
    int count(F f) const { return static_cast<int>(std::count_if(shots.begin(), shots.end(), f)); }
};
