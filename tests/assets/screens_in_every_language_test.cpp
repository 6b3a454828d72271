// Every screen laid out at 960 x 540 in every language the Options panel offers, with each of
// its panels shown: no text may be wider than its widget, nor a text id shown raw.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/menu/options.h"
#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Shows every object under the UI roots, so hidden panels (options, exit, pause, the ends of
// a hunt) are laid out too; each text is checked against its own widget alone.
void showEveryPanel(GameObject& object) {
    object.setActive(true);
    for (Transform* child : object.transform().children()) showEveryPanel(child->gameObject());
}

std::string pathOf(GameObject& o) {
    std::string path = o.name;
    for (Transform* up = o.transform().parent(); up; up = up->parent()) path = up->gameObject().name + "/" + path;
    return path;
}

// The labels whose widest line is wider than the widget (half a pixel of rounding allowed).
std::string overflowing(Engine& engine, int& checked) {
    std::string found;
    for (Label* label : engine.world().findComponents<Label>()) {
        if (!label->gameObject().activeInHierarchy()) continue;
        checked += label->textId.empty() ? 0 : 1;
        const Rect& r = label->placedRect();
        if (label->measuredWidth() > r.width + 0.5f)
            found += "\n  " + pathOf(label->gameObject()) + ": \"" + label->text + "\" " +
                     std::to_string(label->measuredWidth()) + " > " + std::to_string(r.width);
        if (!label->textId.empty() && label->text == label->textId) found += "\n  " + pathOf(label->gameObject()) + ": raw id";
    }
    return found;
}

std::vector<std::string> screens() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(SCOPEHUNT_ASSET_DIR) / "scenes"))
        if (entry.path().extension() == ".json" && entry.path().stem() != "ui_gallery")
            names.push_back(entry.path().stem().string());
    return names;
}

}  // namespace

// Each language as the player meets it: chosen, then the screen loaded (texts that code
// writes, like the options' switches, are written in it at the screen's start).
TEST(ScreensInEveryLanguage, NoTextOverflowsItsWidgetAt960x540) {
    auto engine = testing_support::makeEngine();
    auto* ui = engine->findSystem<UiSystem>();
    ASSERT_NE(ui, nullptr);
    int checked = 0;
    for (const std::string& scene : screens()) {
        for (int index = 0; index < settings::kLanguageCount; ++index) {
            const std::string tag = settings::languageTag(index);
            SCOPED_TRACE(scene + " in " + tag);
            ui->setLanguage(tag);
            ASSERT_TRUE(engine->loadSceneNow(scene).ok());
            engine->runFrames(2);  // the screens' own first steps hide what they hide
            for (UiRoot* root : engine->world().findComponents<UiRoot>()) showEveryPanel(root->gameObject());
            engine->runFrames(1);  // the panels just shown write their texts
            ui->setScreenSize({960, 540});
            ui->refresh();
            EXPECT_EQ(overflowing(*engine, checked), "");
        }
    }
    EXPECT_GT(checked, 1000) << "texts by id laid out";

    // The check itself: a text made too long for its button is caught.
    ASSERT_TRUE(engine->loadSceneNow("main").ok());
    engine->runFrames(2);
    auto* exit = engine->world().find("Canvas/Normal/Exit/Caption");
    ASSERT_NE(exit, nullptr);
    exit->getComponent<Label>()->textId.clear();
    exit->getComponent<Label>()->text = "Exit the game and go back to the desktop";
    ui->setScreenSize({960, 540});
    ui->refresh();
    int ignored = 0;
    EXPECT_NE(overflowing(*engine, ignored).find("Canvas/Normal/Exit/Caption"), std::string::npos);
}
