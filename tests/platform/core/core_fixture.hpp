#pragma once
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace tv::testing {

constexpr float kFrame = 1.0f / 60;

/// Writes every lifecycle call it receives into a shared journal, as "name:hook".
class Recorder : public Behaviour<Recorder> {
  public:
    static constexpr const char* kTypeName = "Recorder";
    static void describe(TypeBuilder<Recorder>& t) {
        t.field("label", &Recorder::label).field("count", &Recorder::count).field("speed", &Recorder::speed);
        t.field("armed", &Recorder::armed).field("target", &Recorder::target);
        t.op("Ping", &Recorder::Ping).op("Add", &Recorder::Add).op("Scale", &Recorder::Scale);
        t.op("Arm", &Recorder::Arm).op("Rename", &Recorder::Rename).op("Aim", &Recorder::Aim);
    }

    explicit Recorder(std::vector<std::string>* journal = nullptr, std::string label = {})
        : label(std::move(label)), journal_(journal) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void fixedUpdate() override { ++fixedSteps; }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Ping() {
        ++count;
        note("Ping");
    }
    void Add(int n) { count += n; }
    void Scale(float f) { speed *= f; }
    void Arm(bool on) { armed = on; }
    void Rename(const std::string& name) { label = name; }
    void Aim(GameObject* object) { target = object; }

    std::string label;
    int count = 0;
    float speed = 1;
    bool armed = false;
    Ref<GameObject> target;
    int fixedSteps = 0;

  private:
    void note(const char* hook) {
        if (journal_)
            journal_->push_back(label + ":" + hook);
    }
    std::vector<std::string>* journal_;
};

/// A component that reacts to nothing: the cheapest possible frame participant.
class Idle : public Behaviour<Idle> {
  public:
    static constexpr const char* kTypeName = "Idle";
    void update() override { ++ticks; }
    int ticks = 0;
};

/// An engine with one empty scene, frames of 1/60 s.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() {
        engine.loadSceneNow("Test", [](Scene&) {});
    }

    Scene& scene() { return engine.scene(); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.runFrame(dt);
    }
    /// Only the journal entries that contain `hook`.
    std::vector<std::string> only(const std::string& hook) const {
        std::vector<std::string> picked;
        for (const auto& entry : journal)
            if (entry.find(":" + hook) != std::string::npos)
                picked.push_back(entry);
        return picked;
    }

    std::vector<std::string> journal;  // before the engine: its components write here until they die
    Engine engine;
};

}  // namespace tv::testing
