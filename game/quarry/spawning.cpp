/*
 * Fills the map with monsters, wanderers and practice targets and moves them frame by frame. The
 * components meet through the scene rather than by calling each other: Monmaker stops when the
 * shared `game_state` leaves kPlaying, which DeadLine brings about when something tagged "Enemy"
 * touches it, and Spawner finds its copies by tag. Monmaker, Monster_Follow and Spawner check
 * their scene data in onStart and take themselves out of the scene when it is unusable, so their
 * later code can lean on those checks. Objects that may vanish during play are looked up again at
 * each use.
 */
#include "game/quarry/spawning.h"

#include "game/hunt/hunt_counters.h"
#include "game/pace.h"
#include "game/quarry/scene_paths.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace {

// The x offset of a new monster from its spawn point runs from -kSpawnSpread to +kSpawnSpread.
constexpr int kSpawnSpread = 4;
// A wanderer's goals lie in [-kWanderReach, kWanderReach) on x and z.
constexpr int kWanderReach = 200;
// Bounds for a wanderer's thinking time, end exclusive: 100 to 499 frames of 1/60 s, about 1.7 to
// 8.3 seconds.
constexpr int kThinkFramesMin = 100, kThinkFramesEnd = 500;
// Rotations closer than this (degrees) count as the same pose: the physics write-back of a
// resting body must not read as a knock.
constexpr float kKnockAngle = 1.0f;

}  // namespace

// ---------------------------------------------------------------- Monmaker

void Monmaker::describe(platform::TypeBuilder<Monmaker>& t) {
    t.field("pos_monmake", &Monmaker::pos_monmake).field("monster", &Monmaker::monster);
    t.field("pos_num", &Monmaker::pos_num).field("regen_time", &Monmaker::regen_time);
    t.field("stream_time", &Monmaker::stream_time).field("monnumber", &Monmaker::monnumber);
}

// Of the 100 equally likely draws, 0 makes nothing, 1 to 49 give the current level, 50 to 59 give
// template `k` whatever the level, and 60 to 99 give a template up to four levels lower. The last
// is held at 0: level 7 with b 3 gives 4, level 2 with b 4 gives 0.
std::optional<int> Monmaker::templateFor(int a, int level, int k, int b) {
    if (a <= 0) return std::nullopt;
    if (a < 50) return level;
    if (a < 60) return k;
    return std::max(level - b, 0);
}

// Guards the unchecked indexing in spawn(): `k` reaches index 5 and the level reaches monnumber -
// 1, so the list must cover both. A `monnumber` of 3 still needs 6 templates, one of 8 needs 8. A
// negative `monnumber` is raised to 0 before the cast, which would otherwise turn it into a huge
// count.
std::string Monmaker::problem() const {
    std::size_t needed = std::max<std::size_t>(kSpreadTemplates, static_cast<std::size_t>(std::max(monnumber, 0)));
    if (monster.size() < needed)
        return "has " + std::to_string(monster.size()) + " monster templates, needs at least " + std::to_string(needed);
    for (std::size_t i = 0; i < monster.size(); ++i)
        if (monster[i].empty()) return "monster template " + std::to_string(i) + " is not set";
    // The test against 1 comes first, so the cast only sees positive numbers.
    if (pos_num < 1 || static_cast<std::size_t>(pos_num) > pos_monmake.size())
        return "pos_num is " + std::to_string(pos_num) + " but it has " + std::to_string(pos_monmake.size()) +
               " spawn points";
    for (int i = 0; i < pos_num; ++i)
        if (!pos_monmake[i]) return "spawn point " + std::to_string(i) + " is not set";
    return {};
}

void Monmaker::onStart() {
    regen_time_r1 = 0;
    monnum = 0;
    if (std::string why = problem(); !why.empty()) {
        quarry::standAside(*this,
                           "Monmaker on '" + quarry::objectPath(gameObject()) + "' " + why + "; it makes no monsters");
    }
}

void Monmaker::onFrame() {
    // Outside play both timers stand still and go on from where they were.
    if (Game::counters(engine()).game_state != Game::kPlaying) return;
    float dt = engine().time().deltaTime;
    regen_time_r1 += dt;
    stream_time_r1 += dt;
    if (stream_time_r1 >= stream_time) {
        // Stops at the last level: with `monnumber` 3, `monnum` goes 0, 1, 2 and stays there. This
        // runs before the spawn, so a monster made in the same frame already uses the new level.
        if (monnum < monnumber - 1) ++monnum;
        stream_time_r1 = 0;
    }
    if (regen_time_r1 > regen_time) {
        spawn();
        // Restarts even when spawn() made nothing, so an empty draw costs a whole interval.
        regen_time_r1 = 0;
    }
}

void Monmaker::spawn() {
    platform::Random& random = engine().random();
    int a = random.range(0, 100);
    int k = 0, b = 0;
    // Only the branch that `a` falls in draws its number; templateFor ignores the other, left at
    // 0.
    if (a >= 50 && a < 60) k = random.range(0, kSpreadTemplates);
    if (a >= 60) b = random.range(0, 5);
    std::optional<int> chosen = templateFor(a, monnum, k, b);
    if (!chosen) return;
    platform::GameObject* point = pos_monmake[random.range(0, pos_num)].get();
    // The + 1 makes +4 reachable, as the range leaves out its end. Drawn before the null check, so
    // a missing spawn point uses up as many random numbers as a present one.
    int offset = random.range(-kSpawnSpread, kSpawnSpread + 1);
    if (!point) return;  // a spawn point removed during the hunt makes nothing
    platform::Vec3 at = point->transform().position() + platform::Vec3{static_cast<float>(offset), 0, 0};
    engine().instantiate(monster[*chosen], at, transform().rotation());
}

// ---------------------------------------------------------------- Monster_Follow

void Monster_Follow::describe(platform::TypeBuilder<Monster_Follow>& t) { t.field("speed", &Monster_Follow::speed); }

void Monster_Follow::onStart() {
    targetob = platform::ObjectRef(engine().world().find("Monster_TargetPos"));
    thisob = gameObject().ref();
    std::string why;
    if (!targetob) why = "finds no scene object named \"Monster_TargetPos\"";
    else if (!getComponent<platform::Rigidbody>()) why = "has no physics body on its object";
    if (why.empty()) return;
    quarry::standAside(*this,
                       "Monster_Follow on '" + quarry::objectPath(gameObject()) + "' " + why + "; it stands still");
}

void Monster_Follow::onFrame() {
    platform::GameObject* target = targetob.get();
    auto* body = getComponent<platform::Rigidbody>();
    if (!target || !body) return;
    // The whole velocity is replaced each frame, y included, so a push or a fall lasts only until
    // the next frame. At normal time scale a `speed` of 120 walks 120 / 60 = 2 units per second.
    platform::Vec3 direction = (target->transform().position() - transform().position()).normalized();
    // `speed` was sized for the product with a 60-frames-a-second frame time: the walk keeps
    // that pace at any frame rate, and a frozen clock (pause, clear, game over) holds it.
    body->setVelocity(direction * speed * pace::gameFrame(engine().time()));
    // A direction without length, on the target point itself, gives no heading; the last rotation
    // stays.
    if (direction.sqrLength() > 0) transform().setRotation(platform::Quat::lookRotation(direction));
}

// ---------------------------------------------------------------- DeadLine

void DeadLine::describe(platform::TypeBuilder<DeadLine>&) {}

void DeadLine::onCollisionBegin(const platform::Contact& contact) { touchedBy(contact.tag); }
void DeadLine::onTriggerBegin(const platform::Contact& contact) { touchedBy(contact.tag); }

void DeadLine::touchedBy(const std::string& tag) {
    if (tag != "Enemy") return;
    Game::counters(engine()).game_state = Game::kGameOver;
    log("gameover");
}

// ---------------------------------------------------------------- Spawner

void Spawner::describe(platform::TypeBuilder<Spawner>& t) {
    t.field("Objectman", &Spawner::Objectman).field("timeSpawn", &Spawner::timeSpawn);
    t.field("enemyCount", &Spawner::enemyCount).field("radiun", &Spawner::radiun);
}

void Spawner::onStart() {
    if (auto* shown = getComponent<platform::RendererComponent>()) shown->setEnabled(false);
    // Counting from now makes the first copy wait `timeSpawn` seconds too.
    timetemp = static_cast<float>(engine().time().time);
    // The live copies are known by the template's tag: read it from a staged copy that never goes live.
    auto staged = Objectman.empty() ? platform::Result<platform::GameObject*>(platform::fail("Objectman is not set"))
                                    : engine().loader().buildTemplate(Objectman.path, nullptr);
    if (!staged) {
        quarry::standAside(*this, "Spawner on '" + quarry::objectPath(gameObject()) + "': " + staged.error() +
                                      "; it spawns nothing");
        return;
    }
    // The tag must be read before the staged copy is discarded on the next line.
    tagOfTemplate_ = (*staged)->tag;
    engine().world().discard(std::vector<platform::GameObject*>{*staged});
}

// Counts each object with the tag, whoever made it, so spawners whose templates share a tag share
// the count. Copies already on their way out are left out, which lets a replacement come without
// waiting for them to go.
int Spawner::liveCopies() const {
    int n = 0;
    for (platform::GameObject* o : engine().world().findAllWithTag(tagOfTemplate_)) n += !o->isBeingRemoved();
    return n;
}

void Spawner::onFrame() {
    double now = engine().time().time;
    if (enemyCount <= liveCopies() || now <= timetemp + timeSpawn) return;
    timetemp = static_cast<float>(now);
    platform::Random& random = engine().random();
    int rx = random.range(-radiun, radiun);
    int rz = random.range(-radiun, radiun);
    platform::Vec3 here = transform().position();
    platform::Vec3 candidate = here + platform::Vec3{static_cast<float>(rx), here.y, static_cast<float>(rz)};
    engine().instantiate(Objectman, TerrainFloor(candidate), platform::Quat::identity());
}

// For a point at height 5 the probe starts at 105: ground found at 12 gives 13, no ground gives
// 106.
platform::Vec3 Spawner::TerrainFloor(platform::Vec3 point) {
    platform::Vec3 probe = point + platform::Vec3{0, kProbeHeight, 0};
    float ground = PositionOnTerrain(probe).value_or(probe.y);
    return {point.x, ground + 1.0f, point.z};
}

// The terrain only decides whether to look; the height is that of whatever the ray reports,
// terrain or not.
std::optional<float> Spawner::PositionOnTerrain(platform::Vec3 probe) {
    auto* physics = engine().findSystem<platform::PhysicsWorld>();
    if (!physics || !physics->hasTerrain()) return std::nullopt;
    auto hit = physics->raycast(probe, platform::Vec3{0, -1, 0});
    if (!hit) return std::nullopt;
    return hit->point.y;
}

// ---------------------------------------------------------------- Enemy

void Enemy::describe(platform::TypeBuilder<Enemy>& t) {
    t.field("Speed", &Enemy::Speed).field("targetPosition", &Enemy::targetPosition).field("timethink", &Enemy::timethink);
}

void Enemy::onFrame() {
    const platform::GameTime& clock = engine().time();
    // Counted in frames of 1/60 s, so the wanderer keeps its rhythm at any frame rate.
    if (timethink > 0) {
        // Thinking uses the unscaled clock while walking uses the scaled one, so in slow motion
        // goals change at the usual rate though less ground is covered.
        timethink -= pace::frames(clock.unscaledDeltaTime);
    } else {
        platform::Random& random = engine().random();
        // Goals are spread around the world's origin, not around the wanderer.
        targetPosition.x = static_cast<float>(random.range(-kWanderReach, kWanderReach));
        targetPosition.z = static_cast<float>(random.range(-kWanderReach, kWanderReach));
        timethink = static_cast<float>(random.range(kThinkFramesMin, kThinkFramesEnd));
    }
    platform::Vec3 here = transform().position();
    // Keeping the goal at the wanderer's own height makes both the walk and the facing level.
    targetPosition.y = here.y;
    platform::Vec3 way = targetPosition - here;
    float length = way.length();
    // Already at the goal: there is no direction to face and the division below would be by zero,
    // so it waits for the next goal.
    if (length <= 1e-6f) return;
    transform().setRotation(platform::Quat::lookRotation(way));
    float step = Speed * clock.deltaTime;
    // Speed 3 and a frame of 0.1 s give a step of 0.3, or 0.05 of a way 6 long. A step that would
    // overshoot lands on the goal.
    transform().setPosition(step >= length ? targetPosition : here + way * (step / length));
}

// ---------------------------------------------------------------- DummyTarget

void DummyTarget::describe(platform::TypeBuilder<DummyTarget>& t) { t.field("Target", &DummyTarget::Target); }

void DummyTarget::onStart() {
    if (platform::GameObject* target = Target.get()) {
        positionTemp = target->transform().position();
        rotationTemp = target->transform().rotation();
    }
    timeTemp = static_cast<float>(engine().time().time);
}

void DummyTarget::onFrame() {
    platform::GameObject* target = Target.get();
    if (!target) return;
    const platform::GameTime& clock = engine().time();
    if (hited) {
        // Scaling the delay keeps it at 5 real seconds in steady slow motion: at time scale 0.5 it
        // is 2.5 seconds of a game clock running at half pace.
        if (clock.time <= timeTemp + kStandUpDelay * clock.timeScale()) return;
        target->transform().setPosition(positionTemp);
        target->transform().setRotation(rotationTemp);
        if (auto* body = target->getComponent<platform::Rigidbody>()) {
            // Stood up at rest, or it would fall straight back down.
            body->setVelocity({});
            body->setAngularVelocity({});
        }
        hited = false;
    } else if (platform::Quat::angle(target->transform().rotation(), rotationTemp) > kKnockAngle) {
        hited = true;
        timeTemp = static_cast<float>(clock.time);
    }
}
