#pragma once
#include <memory>
#include <utility>

#include "platform/core/subsystem.hpp"
#include "platform/store/pref_store.hpp"

namespace tv {

/// Keeps the engine's PrefStore for as long as the engine lives (the platform set-up adds it).
class StoreSubsystem : public Subsystem {
  public:
    explicit StoreSubsystem(std::unique_ptr<PrefStore> store) : store_(std::move(store)) {}
    PrefStore& store() { return *store_; }
    /// Changes the file could not take earlier are written as soon as it takes them.
    void onFrameBegin(Engine&) override { store_->retryUnsaved(); }

  private:
    std::unique_ptr<PrefStore> store_;
};

}  // namespace tv
