/*
 * Checks how the advert service decides whether adverts are available: from the app store flag,
 * the memory total in a meminfo file and an optional override set by the run. The service tests
 * write their settings into an AdsConfig, build AdsService and look at the stored flag straight
 * away, because the check runs during construction. The parser and the file reader are then called
 * directly, without an engine.
 */
#include "platform/services/ads_availability.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/services/ads_service.hpp"
#include "platform/services/services_test_support.hpp"

namespace tv {
namespace {

using test::ScratchDir;

TEST(AdsAvailability, CheckWritesTheFlagOnlyForAStoreAndMoreThan512Megabytes) {
    struct Case {
        const char* name;
        long long memoryKb;
        bool appStore;
        std::optional<bool> override;
        bool available;
    };
    // Memory is cut down to whole megabytes before it is compared: 512 * 1024 + 512 kB is 512.5
    // MB, counts as 512 and fails, while 513 * 1024 kB passes. The last two rows show the override
    // winning both ways over what the device itself would give.
    const std::vector<Case> cases = {
        {"512 MB is not enough", 512LL * 1024, true, {}, false},
        {"half a megabyte more still counts as 512", 512LL * 1024 + 512, true, {}, false},
        {"513 MB is enough", 513LL * 1024, true, {}, true},
        {"plenty of memory", 8LL * 1024 * 1024, true, {}, true},
        {"no app store", 8LL * 1024 * 1024, false, {}, false},
        {"run switches adverts off", 8LL * 1024 * 1024, true, false, false},
        {"run switches adverts on", 256LL * 1024, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        auto engine = test::makeEngine();
        AdsConfig config;
        config.appStoreInstalled = c.appStore;
        config.available = c.override;
        config.meminfoFile = test::writeMeminfo(dir, c.memoryKb);
        AdsService ads(*engine, test::storeOf(*engine), config);
        EXPECT_EQ(ads.available(), c.available);
        EXPECT_EQ(test::storeOf(*engine).getInt(test::kAdsAvailableKey), c.available ? 1 : 0);
    }
}

TEST(AdsAvailability, AFailedCheckNeverTakesBackAnEarlierYes) {
    ScratchDir dir;
    auto engine = test::makeEngine();
    // This has to be stored before AdsService is built, since a write after construction would
    // hide what the check did to the flag.
    test::storeOf(*engine).setInt(test::kAdsAvailableKey, 1);
    AdsConfig config;
    config.appStoreInstalled = false;
    config.meminfoFile = test::writeMeminfo(dir, 4LL * 1024 * 1024);
    AdsService ads(*engine, test::storeOf(*engine), config);
    // The check's own result and the stored flag may differ: this run fails, yet the 1 from before
    // stays.
    EXPECT_FALSE(ads.deviceCheckPassed());
    EXPECT_EQ(test::storeOf(*engine).getInt(test::kAdsAvailableKey), 1);
}

TEST(AdsAvailability, UnreadableMemorySizeCountsAsTooLittleAndIsLogged) {
    ScratchDir dir;
    auto engine = test::makeEngine();
    AdsConfig config;
    config.meminfoFile = dir / "no_such_meminfo";
    AdsService ads(*engine, test::storeOf(*engine), config);
    EXPECT_FALSE(ads.available());
    EXPECT_EQ(test::storeOf(*engine).getInt(test::kAdsAvailableKey), 0);
    // The log line is what tells an unreadable file apart from a device that really has too little
    // memory.
    EXPECT_TRUE(test::logContains(*engine, "could not read the system memory size"));
}

TEST(AdsAvailability, MemTotalIsReadInWholeMegabytesAndOddTextIsRejected) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> megabytes;
    };
    // 525311 / 1024 is just under 513 and is cut to 512, while 525312 is exactly 513 * 1024. The
    // rows also allow the entry on a later line, a tab after the label and no final newline.
    const std::vector<Case> cases = {
        {"MemTotal:        2048000 kB\nMemFree: 1 kB\n", 2000},
        {"MemFree:         1 kB\nMemTotal:   525311 kB", 512},
        {"MemTotal:\t525312 kB\n", 513},
        {"MemFree:         1 kB\n", std::nullopt},
        {"MemTotal:  lots kB\n", std::nullopt},
        {"MemTotal:  2048000 MB\n", std::nullopt},
        {"MemTotal:  -5 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMemTotalMegabytes(c.text), c.megabytes);
    }
}

TEST(AdsAvailability, ThisMachinesMeminfoIsReadable) {
    const auto megabytes = readSystemMemoryMegabytes("/proc/meminfo");
    ASSERT_TRUE(megabytes.has_value());
    EXPECT_GT(*megabytes, 0);
}

}  // namespace
}  // namespace tv
