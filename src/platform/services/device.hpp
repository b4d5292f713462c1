#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/subsystem.hpp"
#include "platform/services/child_processes.hpp"
#include "platform/services/link_settings.hpp"
#include "platform/services/real_countdown.hpp"

namespace tv {

class Engine;

/// Looks of the busy indicator; the window draws it from this.
enum class BusyIndicatorStyle { Large, LargeInverted, Small, SmallInverted };

/// What became of a request to open a link.
enum class LinkOutcome {
    Launched,      ///< handed to the desktop's opener
    Recorded,      ///< headless run: noted, nothing started
    Refused,       ///< not an http or https link (logged)
    LaunchFailed,  ///< the opener could not be started (logged)
};

/// One request to open a link.
struct LinkRequest {
    std::string url;
    double gameTime = 0;  ///< seconds
    LinkOutcome outcome = LinkOutcome::Recorded;
};

/// One request to share a titled link.
struct ShareRequest {
    std::string title;
    std::string link;
    double gameTime = 0;  ///< seconds
};

/// One request to vibrate.
struct VibrationRequest {
    float seconds = 0;    ///< how long the pulse lasts
    double gameTime = 0;  ///< seconds
};

/// Starts a program from an argument vector; true when it started. Tests replace the real one.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;

/// How the device behaves in this run.
struct DeviceConfig {
    bool headless = true;      ///< links are recorded, not opened; shares are recorded only
    LinkSettings links;        ///< the game's links over which the player's settings went
    ProgramLauncher launcher;  ///< empty: posix_spawnp, reaped by the device
    std::string opener = "xdg-open";
    float noticeSeconds = 4;  ///< real seconds a share notice stays on screen
};

/// What the operating system would otherwise provide: the busy indicator, quitting, opening
/// links, sharing, the pointer and app pause notices. Kept across scene loads.
class Device : public Subsystem {
  public:
    Device(Engine& engine, DeviceConfig config);

    /// Counts the share notice down in real time and reaps finished helper programs.
    void onFrameBegin(Engine& engine) override;

    /// The style the next start shows; a running indicator changes at once.
    void setBusyIndicatorStyle(BusyIndicatorStyle style) { busyStyle_ = style; }
    /// The style to draw.
    BusyIndicatorStyle busyIndicatorStyle() const { return busyStyle_; }
    /// Starts the spinner (again from angle 0 when it was stopped).
    void startBusyIndicator();
    /// Hides the spinner.
    void stopBusyIndicator() { busySpinning_ = false; }
    /// True between start and stop.
    bool busyIndicatorSpinning() const { return busySpinning_; }
    /// Real seconds since the spinner started, for animating it; 0 while stopped.
    double busyIndicatorSeconds() const;

    /// Asks the engine to end the app after this frame.
    void quit();

    /// Opens `url` with the desktop's opener as one argument, never through a shell; headless runs
    /// record it. Only http and https links are accepted; a refused one is logged. True when accepted.
    bool openLink(std::string_view url);
    /// Shares a titled link. The desktop has no share sheet: the link is recorded, logged and shown
    /// as a notice in the window; headless runs record it only.
    void shareLink(std::string_view title, std::string_view link);

    /// A short buzz of `seconds` (clamped to 0..2), where the device can buzz: a desktop buzzes
    /// through a gamepad that rumbles; headless runs record it only. Every request is recorded.
    void vibrate(float seconds);
    /// Every vibration asked for, oldest first.
    const std::vector<VibrationRequest>& vibrations() const { return vibrations_; }
    /// The pulse waiting for the window to play it, in seconds (0 for none); taking it clears it.
    float takePendingVibration() { return std::exchange(pendingVibration_, 0.0f); }

    /// The app's pointer (mouse cursor) flag; the window applies it.
    void setPointerVisible(bool visible) { pointerVisible_ = visible; }
    /// True unless the game hid the pointer.
    bool pointerVisible() const { return pointerVisible_; }

    /// The platform's notice that the app went to the background (true) or came back (false).
    void applicationPaused(bool paused);

    /// The links and device settings of this run.
    const LinkSettings& links() const { return config_.links; }
    /// True when nothing may be launched or shown.
    bool headless() const { return config_.headless; }
    /// Every link asked for, refused ones included, oldest first.
    const std::vector<LinkRequest>& linkRequests() const { return linkRequests_; }
    /// Every share asked for, oldest first.
    const std::vector<ShareRequest>& shares() const { return shares_; }
    /// Text the window shows over the game while `noticeCountdown().running()`.
    const std::string& noticeText() const { return noticeText_; }
    /// Real-time countdown of the notice; running() while it is on screen.
    const RealCountdown& noticeCountdown() const { return notice_; }

  private:
    LinkOutcome launch(const std::string& url);

    Engine& engine_;
    DeviceConfig config_;
    ChildProcesses children_;
    BusyIndicatorStyle busyStyle_ = BusyIndicatorStyle::Large;
    bool busySpinning_ = false;
    double busySince_ = 0;
    bool pointerVisible_ = true;
    std::vector<LinkRequest> linkRequests_;
    std::vector<ShareRequest> shares_;
    std::vector<VibrationRequest> vibrations_;
    float pendingVibration_ = 0;
    std::string noticeText_;
    RealCountdown notice_;
};

}  // namespace tv
