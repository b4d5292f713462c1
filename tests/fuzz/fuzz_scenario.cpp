// Any bytes as a scenario file: the parser never crashes, refuses in one line of valid text, and a
// scenario it takes holds only numbers the runner can use as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/scenario.hpp"
#include "platform/core/utf8.hpp"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool within(double value, double lowest, double highest) {
    return std::isfinite(value) && value >= lowest && value <= highest;
}

void checkStep(const tv::ScenarioStep& step) {
    using A = tv::ScenarioStep::Action;
    const nlohmann::json& args = step.args;
    require(within(step.timeout, 0, 86400) && step.timeout > 0);
    if (step.action == A::Wait)
        require(within(args.get<double>(), 0, 86400));
    if (step.action == A::Move) {
        if (args["to"].is_array())
            for (const auto& coordinate : args["to"])
                require(within(coordinate.get<double>(), -10000, 10000));
        if (args.contains("heading"))
            require(within(args["heading"].get<double>(), 0, 360) && args["heading"].get<double>() < 360);
    }
    // Whatever a step holds can be described (a report names failed steps this way).
    require(tv::isValidUtf8(step.describe()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tv::ScenarioParse parsed =
        tv::parseScenario(std::string(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) {
        require(parsed.error.find('\n') == std::string::npos && tv::isValidUtf8(parsed.error));
        return 0;
    }
    const tv::Scenario& scenario = parsed.scenario;
    require(within(scenario.frameDt, 0.0001f, 1) && scenario.frameDt >= 0.0001f);
    for (const tv::ScenarioStep& step : scenario.steps)
        checkStep(step);
    return 0;
}
