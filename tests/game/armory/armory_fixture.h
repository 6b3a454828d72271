// The armory's screens as the game runs them: the real start scene first (record, catalogue),
// then the screen, driven by clicks on its real buttons through the UI system, with the
// record read back from the real store.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/save/save.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

class ArmoryTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Loads `scene` and runs its first frame.
    void open(const std::string& scene);
    // Clicks the widget at `path` (its middle) with the mouse and runs a frame.
    void click(const std::string& path);
    // Moves the controller's selection to the widget at `path` with the arrow keys / D-pad, each
    // step towards it; false when it cannot be reached.
    bool navigateTo(const std::string& path);
    // Presses the selected widget (Enter / A) and runs a frame.
    void submit();
    // Whether the UI draws its focus ring round the widget at `path`.
    bool ringed(const std::string& path);
    // Loads the start scene again, as a new run of the game does, keeping the store.
    void restart();

    platform::GameObject& object(const std::string& path);
    std::string text(const std::string& path);
    bool shown(const std::string& path);
    GameData& record() { return Singleton<DataManager>::Instance(*engine)->gameData; }
    // Saves the live record as the game would have stored it.
    void store() { Singleton<DataManager>::Instance(*engine)->SaveData(); }
    // The record as it is in the store now.
    GameData stored();
    // Closes the game and reads the record from the store file on disk.
    GameData onDisk();
    // Sounds the screen's audio source has playing.
    int soundsPlaying(const std::string& screen = "Screen");
    bool logged(const std::string& part) const { return engine->log().containsPart(part); }
    int loggedLines(const std::string& part) const;

    // Share of ad requests the simulated network fills (set before SetUp; none by default).
    float adFillRate = 0;
    testing_support::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    platform::UiSystem* ui = nullptr;
};
