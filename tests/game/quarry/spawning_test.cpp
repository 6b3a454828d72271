// Monster makers, movers, the dead line's neighbours, keep-alive spawners, wanderers and
// practice targets, on the fixture hunt of tests/game/quarry/hunt_data (a flat terrain, a
// target point, a dead line, a maker with two spawn points 60 m out) or on objects made here.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/hunt/hunt.h"
#include "game/quarry/quarry.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

class SpawningTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("game/quarry").parent_path() / "hunt_data";
        o.dataDir = dir.path();
        engine = testing_support::makeEngine(o);
        ASSERT_TRUE(engine->loadSceneNow("start").ok());
        engine->runFrames(1);
    }
    void TearDown() override { Game::counters(*engine).game_state = Game::kPlaying; }

    // The fixture hunt, reached from the start scene as the game reaches a hunt.
    void field() {
        ASSERT_TRUE(engine->loadSceneNow("quarry_hunt").ok());
        maker = engine->world().find("Makers/North")->getComponent<Monmaker>();
    }
    std::vector<GameObject*> walkers() {
        std::vector<GameObject*> out;
        for (GameObject* root : engine->world().roots())
            if (root->name == "Walker" && !root->isBeingRemoved()) out.push_back(root);
        return out;
    }
    void seconds(double s) { testing_support::runGameSeconds(*engine, s); }

    testing_support::TempDir dir;
    std::unique_ptr<Engine> engine;
    Monmaker* maker = nullptr;
};

TEST(MonmakerDrawTable, EachBranchPicksItsTemplate) {
    struct Case {
        int a, level, k, b;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {0, 3, 0, 0, std::nullopt},              // 1%: nothing this time
        {1, 3, 5, 4, 3}, {49, 3, 5, 4, 3},       // 49%: the current level
        {50, 3, 5, 0, 5}, {59, 0, 2, 0, 2},      // 10%: any of 0..5, even above the level
        {60, 2, 0, 0, 2}, {70, 2, 0, 1, 1}, {80, 2, 0, 2, 0}, {90, 2, 0, 3, 0}, {99, 2, 0, 4, 0},  // 40% at level 2
        {60, 0, 0, 0, 0}, {99, 0, 0, 4, 0},      // level 0 (monnumber 1): always template 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(Monmaker::templateFor(c.a, c.level, c.k, c.b), c.expected)
            << "a " << c.a << " level " << c.level << " k " << c.k << " b " << c.b;
}

// regen_time 2, stream_time 10: the first attempt comes on the first frame past 2 s of play,
// the first level step at 10 s.
TEST_F(SpawningTest, TheMakerTriesEveryRegenTimeAndStepsUpEveryStreamTime) {
    field();
    maker->regen_time = 2;
    maker->monster = std::vector<TemplateRef>(6, TemplateRef{"Test/Deer"});  // wanderers: no dead line in 10 s
    float last = -1;
    while (engine->time().time < 1.98) {
        engine->runFrames(1);
        ASSERT_GT(maker->sinceSpawn(), last) << "no attempt before 2 s, at " << engine->time().time;
        last = maker->sinceSpawn();
    }
    for (int n = 0; n < 3 && maker->sinceSpawn() >= last; ++n) engine->runFrames(1);
    EXPECT_LT(maker->sinceSpawn(), last) << "the attempt came just after 2 s";
    EXPECT_NEAR(engine->time().time, 2.0, 2.5 / 60);
    seconds(7.9);
    EXPECT_EQ(maker->level(), 0);
    seconds(0.2);
    EXPECT_EQ(maker->level(), 1);
}

TEST_F(SpawningTest, TheLevelNeverPassesTheLastTemplate) {
    field();
    maker->stream_time = 0.5f;
    maker->monnumber = 3;
    seconds(5);
    EXPECT_EQ(maker->level(), 2);
}

// Each new monster stands at a spawn point shifted along x by a whole -4..4, y and z kept.
TEST_F(SpawningTest, MonstersAppearAtASpawnPointShiftedAlongXOnly) {
    field();
    // Every walker is removed in the frame it is seen, so each one a frame shows is new (telling them
    // apart by address would not do: the allocator hands a freed object's memory to the next).
    std::size_t spawned = 0;
    std::set<int> offsets;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine->runFrames(1);
        for (GameObject* w : walkers()) {
            ++spawned;
            Vec3 p = w->transform().position();
            float x = p.x < 0 ? p.x + 10 : p.x - 10;  // from P0 (-10, 0, 60) or P1 (10, 0, 60)
            EXPECT_EQ(x, std::round(x));
            EXPECT_LE(std::fabs(x), 4.0f);
            EXPECT_FLOAT_EQ(p.y, 0);
            EXPECT_FLOAT_EQ(p.z, 60);
            offsets.insert(static_cast<int>(std::round(x)));
        }
        for (GameObject* w : walkers()) engine->remove(*w);  // keep the dead line out of it
        Game::counters(*engine).game_state = Game::kPlaying;
    }
    EXPECT_GE(spawned, 20u);
    EXPECT_GE(offsets.size(), 5u) << "the offsets spread over the range";
}

// The maker draws on the engine's seeded generator: the same seed makes the same hunt.
TEST_F(SpawningTest, TheSameSeedSpawnsTheSameMonstersInTheSamePlaces) {
    auto spawnPlaces = [this] {
        field();
        maker->monster = std::vector<TemplateRef>(6, TemplateRef{"Test/Deer"});  // wanderers: no dead line
        std::vector<Vec3> places;
        std::set<GameObject*> seen;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            engine->runFrames(1);
            for (GameObject* g : engine->world().findAllWithTag("Animal"))
                if (seen.insert(g).second) places.push_back(g->transform().position());
        }
        return places;
    };
    std::vector<Vec3> first = spawnPlaces();
    ASSERT_GE(first.size(), 10u);
    engine->random().seed(1234);
    EXPECT_EQ(spawnPlaces(), first);
    engine->random().seed(99);
    EXPECT_NE(spawnPlaces(), first);
}

// Monsters walk at speed x frame time straight at the target point, facing it; while the
// hunt is paused neither of the maker's timers moves and the monsters stand still.
TEST_F(SpawningTest, MonstersWalkAtTheTargetAndAPauseHoldsEverything) {
    field();
    seconds(1.1);
    ASSERT_FALSE(walkers().empty());
    GameObject* w = walkers().front();
    Vec3 start = w->transform().position();
    seconds(1);
    Vec3 moved = w->transform().position();
    auto* body = w->getComponent<Rigidbody>();
    Vec3 toTarget = (Vec3{0, 1, 0} - moved).normalized();
    EXPECT_NEAR(body->velocity().length(), 600.0f / 60, 1e-3);
    EXPECT_GT(dot(body->velocity().normalized(), toTarget), 0.999f);
    EXPECT_GT(dot(w->transform().forward(), toTarget), 0.999f);
    EXPECT_NEAR(distance(start, moved), 10.0f, 0.5f);

    Game::counters(*engine).game_state = Game::kPaused;
    engine->runFrames(1);  // the frame in which the controller stops the clock
    moved = w->transform().position();
    float since = maker->sinceSpawn();
    int level = maker->level();
    std::size_t count = walkers().size();
    engine->runFrames(240);
    EXPECT_EQ(maker->sinceSpawn(), since);
    EXPECT_EQ(maker->level(), level);
    EXPECT_EQ(walkers().size(), count);
    EXPECT_EQ(w->transform().position(), moved);
    EXPECT_EQ(body->velocity().length(), 0.0f);
}

// Bad scene data: one line names the object, that component goes, the hunt goes on.
TEST_F(SpawningTest, BadMakersSayWhatIsWrongAndStepAside) {
    field();
    GameObject* points = engine->createObject("Points");
    auto point = [&](const char* name) { return engine->createObject(name, points)->ref(); };
    TemplateRef walker{"Test/Walker"};

    auto* fewTemplates = engine->createObject("FewTemplates")->addComponent<Monmaker>();
    fewTemplates->monster = {walker, walker, walker};
    fewTemplates->pos_monmake = {point("A")};
    fewTemplates->pos_num = 1;
    auto* fewPoints = engine->createObject("FewPoints")->addComponent<Monmaker>();
    fewPoints->monster = std::vector<TemplateRef>(8, walker);
    fewPoints->monnumber = 8;
    fewPoints->pos_monmake = {point("B"), point("C")};
    fewPoints->pos_num = 3;
    auto* moreLevels = engine->createObject("MoreLevels")->addComponent<Monmaker>();
    moreLevels->monster = std::vector<TemplateRef>(6, walker);
    moreLevels->monnumber = 7;
    moreLevels->pos_monmake = {point("D")};
    moreLevels->pos_num = 1;
    auto* noPoints = engine->createObject("NoPoints")->addComponent<Monmaker>();
    noPoints->monster = std::vector<TemplateRef>(6, walker);
    noPoints->pos_num = 1;
    noPoints->regen_time = -1;  // would try at once, in the frame it finds its data bad
    auto* items = engine->createObject("Drops")->addComponent<Item_Maker>();
    items->item_bullet = TemplateRef{"Test/Pickup"};
    items->pos_bullet = {point("E"), point("F")};
    engine->world().find("Monster_TargetPos")->name = "Elsewhere";
    GameObject* lost = engine->instantiate(walker, Vec3{0, 0, 40}, Quat{});

    engine->runFrames(2);
    const Log& log = engine->log();
    EXPECT_TRUE(log.contains("Monmaker on 'FewTemplates' has 3 monster templates, needs at least 6; it makes no monsters"));
    EXPECT_TRUE(log.contains("Monmaker on 'FewPoints' pos_num is 3 but it has 2 spawn points; it makes no monsters"));
    EXPECT_TRUE(log.contains("Monmaker on 'MoreLevels' has 6 monster templates, needs at least 7; it makes no monsters"));
    EXPECT_TRUE(log.contains("Monmaker on 'NoPoints' pos_num is 1 but it has 0 spawn points; it makes no monsters"));
    EXPECT_TRUE(log.contains("Item_Maker on 'Drops' has 2 drop points, needs 3; it drops no pickups"));
    EXPECT_TRUE(log.contains("Monster_Follow on 'Walker' finds no scene object named \"Monster_TargetPos\"; it stands still"));
    for (const char* name : {"FewTemplates", "FewPoints", "MoreLevels", "NoPoints"})
        EXPECT_EQ(engine->world().find(name)->getComponent<Monmaker>(), nullptr) << name;
    EXPECT_EQ(engine->world().find("Drops")->getComponent<Item_Maker>(), nullptr);
    EXPECT_EQ(lost->getComponent<Monster_Follow>(), nullptr);
    seconds(3);
    EXPECT_NE(lost->getComponent<::Status>(), nullptr) << "the monster is still there to be shot";
    EXPECT_FALSE(walkers().size() < 2) << "the scene's own good maker goes on";
}

// A spawner keeps its count of live copies and refills one per timeSpawn as they go.
TEST_F(SpawningTest, TheSpawnerKeepsItsCountAlive) {
    field();
    GameObject* o = engine->createObject("Herd");
    o->transform().setPosition({30, 0, 30});
    auto* spawner = o->addComponent<Spawner>();
    spawner->Objectman = TemplateRef{"Test/Deer"};
    spawner->enemyCount = 3;
    spawner->timeSpawn = 0.5f;
    spawner->radiun = 5;
    auto herd = [&] { return engine->world().findAllWithTag("Animal"); };
    seconds(1.2);
    EXPECT_EQ(herd().size(), 2u) << "one copy per timeSpawn";
    seconds(3);
    ASSERT_EQ(herd().size(), 3u);
    engine->runFrames(60);
    EXPECT_EQ(herd().size(), 3u) << "three live copies: nothing more";
    engine->remove(*herd()[0]);
    engine->remove(*herd()[1]);
    engine->runFrames(1);
    EXPECT_EQ(herd().size(), 2u) << "one refilled at once, the last spawn being long ago";
    seconds(0.4);
    EXPECT_EQ(herd().size(), 2u);
    seconds(0.2);
    EXPECT_EQ(herd().size(), 3u);
}

// The candidate stands at twice the spawner's height; the ground is looked for from 100 above it.
TEST_F(SpawningTest, SpawnedCopiesAreDroppedOntoTheGround) {
    struct Case {
        bool terrain;
        float height, expectedY;
    };
    for (Case c : {Case{false, 0, 101}, Case{false, 10, 121}, Case{true, 0, 1}, Case{true, 10, 1}}) {
        SCOPED_TRACE(::testing::Message() << "terrain " << c.terrain << " height " << c.height);
        field();
        if (!c.terrain) engine->remove(*engine->world().find("Ground"));
        GameObject* o = engine->createObject("Herd");
        o->transform().setPosition({30, c.height, 30});
        auto* spawner = o->addComponent<Spawner>();
        spawner->Objectman = TemplateRef{"Test/Deer"};
        spawner->enemyCount = 1;
        spawner->radiun = 3;
        spawner->timeSpawn = 0;
        engine->runFrames(3);
        auto herd = engine->world().findAllWithTag("Animal");
        ASSERT_EQ(herd.size(), 1u);
        Vec3 p = herd[0]->transform().position();
        EXPECT_NEAR(p.y, c.expectedY, 0.05f);
        EXPECT_GE(p.x, 27);
        EXPECT_LT(p.x, 33);
    }
}

TEST_F(SpawningTest, AWandererStrollsTowardARandomGoalAtItsHeight) {
    field();
    GameObject* o = engine->createObject("Grazer");
    o->transform().setPosition({0, 3, 0});
    auto* wanderer = o->addComponent<Enemy>();
    engine->runFrames(1);
    Vec3 goal = wanderer->targetPosition;
    EXPECT_GE(wanderer->timethink, 100);
    EXPECT_LT(wanderer->timethink, 500);
    EXPECT_GE(goal.x, -200);
    EXPECT_LT(goal.x, 200);
    EXPECT_EQ(goal.x, std::round(goal.x));
    EXPECT_EQ(goal.y, 3);
    float think = wanderer->timethink;
    engine->runFrames(60);
    EXPECT_EQ(wanderer->timethink, think - 60);
    EXPECT_EQ(wanderer->targetPosition, goal);
    Vec3 p = o->transform().position();
    EXPECT_NEAR(distance(p, {0, 3, 0}), std::min(3.0f * 61 / 60, distance(goal, {0, 3, 0})), 1e-3);
    EXPECT_FLOAT_EQ(p.y, 3);
}

// A wanderer holds its goal 100 to 499 frames of 1/60 s: a second takes 60 of them off at
// 15 or 144 frames a second as at 60.
TEST(WandererAtFrameRates, ASecondTakesSixtyFramesOffItsThinking) {
    for (int rate : {15, 60, 144}) {
        testing_support::TestEngineOptions o;
        o.frameRate = rate;
        o.physics = false;
        auto engine = testing_support::makeEngine(o);
        auto* wanderer = engine->createObject("Grazer")->addComponent<Enemy>();
        engine->runFrames(1);
        const float think = wanderer->timethink;
        const Vec3 goal = wanderer->targetPosition;
        engine->runFrames(rate);
        EXPECT_NEAR(wanderer->timethink, think - 60, 1e-2) << rate << " frames a second";
        EXPECT_EQ(wanderer->targetPosition, goal);
    }
}

// Knocked at time scale 0.5, a practice target stands up 2.5 s of game clock later, where it stood.
TEST_F(SpawningTest, AKnockedPracticeTargetStandsBackUp) {
    field();
    GameObject* target = engine->createObject("Plate");
    target->transform().setPosition({5, 1, 20});
    auto* dummy = engine->createObject("Dummy")->addComponent<DummyTarget>();
    dummy->Target = target->ref();
    engine->runFrames(1);
    engine->time().setTimeScale(0.5f);
    target->transform().setEulerAngles({80, 0, 0});
    target->transform().setPosition({5, 0.2f, 21});
    engine->runFrames(1);
    ASSERT_TRUE(dummy->knocked());
    seconds(2.4);
    EXPECT_TRUE(dummy->knocked());
    seconds(0.2);
    EXPECT_FALSE(dummy->knocked());
    EXPECT_EQ(target->transform().position(), (Vec3{5, 1, 20}));
    EXPECT_LT(Quat::angle(target->transform().rotation(), Quat::identity()), 0.01f);
    engine->runFrames(30);
    EXPECT_FALSE(dummy->knocked()) << "standing again is not a knock";
}

}  // namespace
