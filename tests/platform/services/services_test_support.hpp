#pragma once
// Scratch folders, file helpers and a headless engine for the services tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/ads_service.hpp"
#include "platform/store/store_subsystem.hpp"

#include "support/scratch_dir.hpp"

namespace tv::test {

constexpr float kFrame = 1.0f / 60;

// The advertising service's mailbox keys as an unconfigured service names them.
inline const std::string kRewardRequestKey = AdsMailbox{}.requestKey;
inline const std::string kRewardResultKey = AdsMailbox{}.resultKey;
inline const std::string kAdsAvailableKey = AdsMailbox{}.availableKey;

/// The file's lines without their newlines; a last line without one is returned as well.
inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(readBytes(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// A meminfo file reporting `kilobytes` of MemTotal, as the kernel writes it.
inline std::filesystem::path writeMeminfo(const ScratchDir& dir, long long kilobytes) {
    const auto file = dir / ("meminfo_" + std::to_string(kilobytes));
    writeBytes(file, "MemTotal:       " + std::to_string(kilobytes) +
                         " kB\nMemFree:         1234567 kB\nMemAvailable:    2345678 kB\n");
    return file;
}

/// A headless engine with an empty scene and an in-memory store.
inline std::unique_ptr<Engine> makeEngine(std::filesystem::path dataDir = {}) {
    EngineConfig config;
    config.dataDir = std::move(dataDir);
    auto engine = std::make_unique<Engine>(config);
    engine->loadSceneNow("Test", [](Scene&) {});
    engine->addSubsystem(std::make_unique<StoreSubsystem>(PrefStore::inMemory()));
    return engine;
}

/// The engine's store, as makeEngine put it in.
inline PrefStore& storeOf(Engine& engine) {
    return engine.findSubsystem<StoreSubsystem>()->store();
}

inline bool logContains(Engine& engine, std::string_view fragment) {
    for (const auto& line : engine.log().lines())
        if (line.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

inline int logLinesContaining(Engine& engine, std::string_view fragment) {
    int n = 0;
    for (const auto& line : engine.log().lines())
        if (line.text.find(fragment) != std::string::npos)
            n += line.count;
    return n;
}

}  // namespace tv::test
