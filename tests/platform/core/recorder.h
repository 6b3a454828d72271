// A component that writes each hook it receives into a shared journal, to check call order,
// and the fixture of an engine that knows it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/core.h"
#include "support/test_engine.h"

struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& e) { entries.push_back(e); }
};

class Recorder : public platform::Component {
public:
    static inline Journal* journal = nullptr;  // set by each test that reads it
    std::string label = "r";
    int lastInt = 0;
    float lastFloat = 0;
    platform::ObjectRef lastObject;
    platform::ObjectRef target;
    platform::TemplateRef spawn;
    std::vector<int> numbers;

    static void describe(platform::TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).field("target", &Recorder::target).field("spawn", &Recorder::spawn);
        t.field("numbers", &Recorder::numbers);
        t.message("Ping", &Recorder::Ping).message("TakeInt", &Recorder::TakeInt);
        t.message("TakeFloat", &Recorder::TakeFloat).message("TakeObject", &Recorder::TakeObject);
    }
    void Ping() { note("Ping"); }
    void TakeInt(int v) { lastInt = v; note("TakeInt " + std::to_string(v)); }
    void TakeFloat(float v) { lastFloat = v; note("TakeFloat"); }
    void TakeObject(platform::ObjectRef o) { lastObject = o; note("TakeObject"); }

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedStep() override { note("fixed"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDisable() override { note("disable"); }
    void onRemove() override { note("remove"); }
    void onQuit() override { note("quit"); }

    void note(const std::string& what) {
        if (journal) journal->add(label + ":" + what);
    }
};

// An engine on the core test data with Recorder registered and the journal in place.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.assetDir = testing_support::testData("platform/core");
        engine = testing_support::makeEngine(o);
        engine->registry().add<Recorder>("Recorder");
        Recorder::journal = &journal;
    }
    void TearDown() override {
        engine.reset();
        Recorder::journal = nullptr;
    }
    // The entries written since the last take.
    std::vector<std::string> take() { return std::exchange(journal.entries, {}); }
    Recorder* addRecorder(const std::string& label, platform::GameObject* parent = nullptr) {
        auto* r = engine->createObject(label, parent)->addComponent<Recorder>();
        r->label = label;
        return r;
    }
    Journal journal;
    std::unique_ptr<platform::Engine> engine;
};
