#pragma once
// Runs the real game binary headless on a scenario, in a scratch folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace tv::testing {

using json = nlohmann::json;
namespace fs = std::filesystem;

/// Runs the real binary on a scenario text; returns the exit code and fills stdout.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

/// A run's snapshots by label.
inline std::map<std::string, json> snapshotsOf(const json& report) {
    std::map<std::string, json> byLabel;
    for (const json& s : report["snapshots"])
        byLabel[s["label"].get<std::string>()] = s;
    return byLabel;
}

/// The text of tests/app/scenarios/`name`; empty (and a test failure) when it cannot be read.
inline std::string scenarioFile(const std::string& name) {
    std::ifstream file(std::string(TV_SOURCE_DIR) + "/tests/app/scenarios/" + name);
    EXPECT_TRUE(file) << "the scenario file " << name;
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/torvanta-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    RunResult run(const std::string& scenario, const std::string& extra = "") {
        return runBinary("--headless --scenario " + writeScenario(scenario) + " " + extra);
    }
    std::string writeScenario(const std::string& scenario, const std::string& name = "scenario.json") {
        const fs::path file = dir_ / name;
        std::ofstream(file) << scenario;
        return file.string();
    }
    /// Runs the binary with `arguments`, and with `environment` (assignments) before it.
    RunResult runBinary(const std::string& arguments, const std::string& environment = "") {
        const fs::path errFile = dir_ / "stderr.txt";
        const std::string command =
            environment + " " + std::string(TV_TORVANTA_BIN) + " " + arguments + " 2>" + errFile.string();
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe)
            return result;
        std::array<char, 4096> buffer{};
        while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
            result.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream errIn(errFile);
        result.err.assign(std::istreambuf_iterator<char>(errIn), {});
        return result;
    }

    fs::path dir_;
};

}  // namespace tv::testing
