#include "platform/services/device.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/services/link_check.hpp"

namespace tv {

Device::Device(Engine& engine, DeviceConfig config)
    : engine_(engine),
      config_(std::move(config)),
      children_([log = &engine.log()](const std::string& problem) { log->warning("links: " + problem); }) {}

void Device::onFrameBegin(Engine& engine) {
    notice_.advance(engine.time().unscaledDeltaTime);
    if (children_.running() > 0)
        children_.reapFinished();
}

void Device::startBusyIndicator() {
    if (!busySpinning_)
        busySince_ = engine_.time().realTime;
    busySpinning_ = true;
}

double Device::busyIndicatorSeconds() const {
    return busySpinning_ ? engine_.time().realTime - busySince_ : 0.0;
}

void Device::quit() {
    engine_.requestQuit();
}

bool Device::openLink(std::string_view url) {
    LinkRequest request{std::string(url), engine_.time().time, LinkOutcome::Recorded};
    const LinkCheck check = checkOpenableLink(url);
    if (!check.ok) {
        request.outcome = LinkOutcome::Refused;
        engine_.log().warning("links: refused to open a link: " + check.problem);
    } else if (!config_.headless) {
        request.outcome = launch(request.url);
    }
    const bool accepted = request.outcome != LinkOutcome::Refused;
    linkRequests_.push_back(std::move(request));
    return accepted;
}

LinkOutcome Device::launch(const std::string& url) {
    const std::vector<std::string> argv = {config_.opener, url};
    if (config_.launcher) {
        if (config_.launcher(argv))
            return LinkOutcome::Launched;
        engine_.log().warning("links: could not start " + config_.opener);
        return LinkOutcome::LaunchFailed;
    }
    return children_.spawn(argv) ? LinkOutcome::Launched : LinkOutcome::LaunchFailed;
}

void Device::shareLink(std::string_view title, std::string_view link) {
    shares_.push_back(ShareRequest{std::string(title), std::string(link), engine_.time().time});
    if (config_.headless)
        return;
    noticeText_ = std::string(title) + " " + std::string(link);
    engine_.log().info("share: " + noticeText_);
    notice_.start(config_.noticeSeconds);
}

void Device::vibrate(float seconds) {
    seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, 2.0f);
    vibrations_.push_back({seconds, engine_.time().time});
    if (!config_.headless)
        pendingVibration_ = std::max(pendingVibration_, seconds);
}

void Device::applicationPaused(bool paused) {
    engine_.setApplicationPaused(paused);
}

}  // namespace tv
