// The quarry that comes at the player: monster makers, the monsters' walk to the map's target
// point, the dead line, keep-alive spawners, wanderers and practice targets that stand back up.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/core.h"

// Monmaker: creates monsters from its template list at a fixed rhythm while the hunt is being
// played, moving its choice one template up the list every `stream_time` seconds.
class Monmaker : public platform::Component {
public:
    std::vector<platform::ObjectRef> pos_monmake;   // spawn points
    std::vector<platform::TemplateRef> monster;     // one template per level, in level order
    int pos_num = 0;                                // spawn points in use: 0 to pos_num - 1
    float regen_time = 0;                           // seconds between two spawn attempts
    float stream_time = 0;                          // seconds per level step
    int monnumber = 0;                              // number of levels

    // How many templates the 10% branch of the draw reaches over (indices 0 to 5).
    static constexpr int kSpreadTemplates = 6;

    static void describe(platform::TypeBuilder<Monmaker>& t);
    void onStart() override;
    void onFrame() override;

    // The template index for the draw `a` (0..99) at `level`, with the branch draws `k` (0..5)
    // and `b` (0..4); nullopt for the 1% of draws that make nothing.
    static std::optional<int> templateFor(int a, int level, int k, int b);
    int level() const { return monnum; }
    float sinceSpawn() const { return regen_time_r1; }

private:
    // Why this maker cannot run with its scene data, or empty when it can.
    std::string problem() const;
    void spawn();

    float regen_time_r1 = 0;
    float stream_time_r1 = 0;
    int monnum = 0;
};

// Monster_Follow: walks its monster straight at the scene object named "Monster_TargetPos",
// by setting its body's velocity each frame.
class Monster_Follow : public platform::Component {
public:
    float speed = 0;  // sized for the product with a frame time of 1/60 s (see onFrame)

    static void describe(platform::TypeBuilder<Monster_Follow>& t);
    void onStart() override;
    void onFrame() override;

private:
    platform::ObjectRef targetob;
    platform::ObjectRef thisob;
};

// DeadLine: a monster (tag "Enemy") that runs into it ends the hunt.
class DeadLine : public platform::Component {
public:
    static void describe(platform::TypeBuilder<DeadLine>& t);
    void onCollisionBegin(const platform::Contact& contact) override;
    void onTriggerBegin(const platform::Contact& contact) override;

private:
    void touchedBy(const std::string& tag);
};

// Spawner: keeps `enemyCount` copies of one template alive in a square around itself,
// dropping each new copy onto the ground.
class Spawner : public platform::Component {
public:
    platform::TemplateRef Objectman;  // the template kept alive; its tag identifies the live copies
    float timeSpawn = 3.0f;           // minimum seconds between two spawns
    int enemyCount = 0;               // live copies to keep
    int radiun = 0;                   // half-width of the square where copies appear

    // Height above a point from which the ground is looked for.
    static constexpr float kProbeHeight = 100.0f;

    static void describe(platform::TypeBuilder<Spawner>& t);
    void onStart() override;
    void onFrame() override;

    // `point` dropped onto the ground: 1 above what lies under it, or 1 above the probe point
    // when the scene has no terrain or nothing lies under it.
    platform::Vec3 TerrainFloor(platform::Vec3 point);
    // The ground height straight below `probe` when the scene has a terrain and the ray meets something.
    std::optional<float> PositionOnTerrain(platform::Vec3 probe);

private:
    int liveCopies() const;
    std::string tagOfTemplate_;
    float timetemp = 0;
};

// Enemy: a wanderer that strolls in straight lines between random points of the map.
class Enemy : public platform::Component {
public:
    float Speed = 3.0f;               // units per second
    platform::Vec3 targetPosition;    // the current goal
    float timethink = 0;              // frames of 1/60 s (real time) left until a new goal

    static void describe(platform::TypeBuilder<Enemy>& t);
    void onFrame() override;
};

// DummyTarget: a practice target that stands back up a few seconds after it was knocked over.
class DummyTarget : public platform::Component {
public:
    platform::ObjectRef Target;  // the practice target

    // Seconds of game clock, at time scale 1, a knocked target stays down.
    static constexpr float kStandUpDelay = 5.0f;

    static void describe(platform::TypeBuilder<DummyTarget>& t);
    void onStart() override;
    void onFrame() override;
    bool knocked() const { return hited; }

private:
    platform::Vec3 positionTemp;
    platform::Quat rotationTemp;
    float timeTemp = 0;
    bool hited = false;
};
