/*
 * Boots the game on one data directory and drives its screens through the UI system, as a player's
 * pointer or controller would. restart() builds the engine and runs the start scene, which has to
 * happen before open() moves on to another screen. Widgets are named by slash-separated paths that
 * object() resolves for the other helpers. click() and submit() run a frame afterwards, so the
 * game can react before a test looks. stored() reads the record through the running engine, while
 * onDisk() shuts the engine down first.
 */
#include "tests/game/armory/armory_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/prefs.h"

void ArmoryTest::SetUp() { restart(); }

void ArmoryTest::restart() {
    // The old engine goes first, so two engines never share the data directory. Its UI system goes
    // with it, which is why ui is fetched again below.
    engine.reset();
    testing_support::TestEngineOptions o;
    o.dataDir = data.path();
    o.physics = false;
    o.audio = true;
    o.renderer = true;  // the null renderer: the screens' batches are counted as a GPU would draw them
    o.adFillRate = adFillRate;
    engine = testing_support::makeEngine(o);
    ui = engine->findSystem<platform::UiSystem>();
    ASSERT_TRUE(engine->loadSceneNow("start").ok());
    engine->runFrames(1);
}

void ArmoryTest::open(const std::string& scene) {
    ASSERT_TRUE(engine->loadSceneNow(scene).ok());
    engine->runFrames(1);
}

// Hidden objects too: the lock, buy and upgrade controls come and go.
platform::GameObject& ArmoryTest::object(const std::string& path) {
    std::size_t slash = path.find('/');
    platform::GameObject* o = engine->world().find(path.substr(0, slash));
    while (o && slash != std::string::npos) {
        std::size_t next = path.find('/', slash + 1);
        // For "A/B/C" the first pass has slash 1 and next 3, giving "B"; the second finds no
        // further slash, takes the rest, "C", and ends the loop.
        std::string name = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
        platform::GameObject* child = nullptr;
        for (platform::Transform* c : o->transform().children())
            if (c->gameObject().name == name) child = &c->gameObject();
        o = child;
        slash = next;
    }
    // Throwing lets callers use the reference without a null check; the test framework reports the
    // exception as a failure.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void ArmoryTest::click(const std::string& path) {
    ui->refresh();  // a screen loaded at the end of the last frame has not been laid out yet
    auto* visual = object(path).getComponent<platform::UiVisual>();
    ASSERT_NE(visual, nullptr) << path;
    ASSERT_TRUE(object(path).activeInHierarchy()) << path << " is hidden";
    platform::Vec2 at = visual->placedRect().center();
    // Fails when another widget lies on top, where a player's click would miss this one too.
    ASSERT_EQ(ui->hitTest(at), &object(path)) << path << " is not the widget under its own middle";
    ui->pointerMoved(0, at);
    ui->pointerDown(0, at);
    ui->pointerUp(0, at);
    engine->runFrames(1);
}

bool ArmoryTest::navigateTo(const std::string& path) {
    ui->setControlScheme(platform::ControlScheme::Controller);
    ui->refresh();
    platform::GameObject* target = &object(path);
    platform::Vec2 goal = target->getComponent<platform::UiVisual>()->placedRect().center();
    // Each step closes the larger gap: from (100, 100) to (400, 200) dx is 300 and dy 100, so it
    // goes Right. y grows downwards. The limit of 30 ends a walk that circles or gets stuck.
    for (int step = 0; step < 30 && ui->selected() != target; ++step) {
        platform::Vec2 from{-1, -1};
        if (platform::GameObject* at = ui->selected()) from = at->getComponent<platform::UiVisual>()->placedRect().center();
        float dx = goal.x - from.x, dy = goal.y - from.y;
        if (from.x < 0) ui->navigate(platform::NavDirection::Down);  // the first press selects a widget
        else if (std::abs(dx) > std::abs(dy)) ui->navigate(dx > 0 ? platform::NavDirection::Right : platform::NavDirection::Left);
        else ui->navigate(dy > 0 ? platform::NavDirection::Down : platform::NavDirection::Up);
    }
    return ui->selected() == target;
}

void ArmoryTest::submit() {
    ui->submit();
    engine->runFrames(1);
}

bool ArmoryTest::ringed(const std::string& path) {
    ui->refresh();
    platform::Rect r = object(path).getComponent<platform::UiVisual>()->placedRect();
    // For a widget from x 100 to 300 with its top at 200, the quad must end at 200.5 or higher up
    // and span at least 100 to 300.
    for (const platform::DrawCommand& c : ui->drawList().commands)
        if (c.kind == platform::DrawCommand::Kind::Quad && c.color == platform::UiSystem::kFocusRingColor &&
            c.rect.bottom() <= r.y + 0.5f && c.rect.x <= r.x && c.rect.right() >= r.right())
            return true;  // the ring's top edge, just above the widget and across it
    return false;
}

std::string ArmoryTest::text(const std::string& path) { return object(path).getComponent<platform::Label>()->text; }

bool ArmoryTest::shown(const std::string& path) { return object(path).activeInHierarchy(); }

GameData ArmoryTest::stored() {
    auto r = PlayerPrefsPro2::GetClass<GameData>(engine->prefs(), "gameData");
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : GameData{};
}

GameData ArmoryTest::onDisk() {
    // Closed before the store is opened from disk. Afterwards engine is null and ui is stale, so
    // call restart() before using the other helpers.
    engine.reset();
    auto store = platform::PreferenceStore::open(data.path());
    EXPECT_TRUE(store.ok());
    if (!store.ok()) return {};
    auto r = PlayerPrefsPro2::GetClass<GameData>(**store, "gameData");
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? *r : GameData{};
}

int ArmoryTest::soundsPlaying(const std::string& screen) {
    return object(screen).getComponent<platform::AudioSource>()->oneShotCount();
}

int ArmoryTest::loggedLines(const std::string& part) const {
    const auto& lines = engine->log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}
