#pragma once
#include <memory>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/store/pref_store.hpp"

namespace tv {

/// Puts the game's PrefStore in the engine, so every component reaches the same store.
class StoreSubsystem : public Subsystem {
  public:
    explicit StoreSubsystem(std::unique_ptr<PrefStore> store) : store_(std::move(store)) {}
    PrefStore& store() { return *store_; }
    /// Changes the file could not take earlier are written as soon as it takes them.
    void onFrameBegin(Engine&) override { store_->retryUnsaved(); }

  private:
    std::unique_ptr<PrefStore> store_;
};

/// The engine's store. Every engine that runs game logic has one; a bare engine (engine tests)
/// gets an in-memory store on first use so that store reads never find nothing.
inline PrefStore& prefs(Engine& engine) {
    if (auto* subsystem = engine.findSubsystem<StoreSubsystem>())
        return subsystem->store();
    return engine.addSubsystem(std::make_unique<StoreSubsystem>(PrefStore::inMemory())).store();
}

}  // namespace tv
