#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class FollowCamera;
class GamePlay;
class Text;

/// Puts the race's camera behind the player's car once the race has placed it.
class RaceCameraTarget final : public Behaviour<RaceCameraTarget> {
  public:
    static constexpr const char* kTypeName = "RaceCameraTarget";
    void start() override;
    Ref<FollowCamera> camera;
};

/// The player's rank on the screen: the text of the rank label over the player's car, "--" until
/// the race writes one.
class RankReadout final : public Behaviour<RankReadout> {
  public:
    static constexpr const char* kTypeName = "RankReadout";
    void start() override;
    void update() override;
    Text* rankText = nullptr;

  private:
    Ref<class TextLabel3D> label_;
    std::string shown_;
};

/// The race's own clock: it runs from the moment the player's car is released until a result
/// panel shows, and writes the time raced on `timeText` (on the result panels).
class RaceStopwatch final : public Behaviour<RaceStopwatch> {
  public:
    static constexpr const char* kTypeName = "RaceStopwatch";
    static void describe(TypeBuilder<RaceStopwatch>& t);
    void start() override;
    void update() override;

    /// Seconds raced: from "GO" to the result, or to now while racing; 0 before "GO".
    float raced() const;
    /// True once a result panel has shown.
    bool finished() const { return finished_; }
    /// The player's rank at the result ("1st"...), or empty.
    const std::string& finalRank() const { return rank_; }

    std::vector<Text*> timeTexts;  ///< "TIME  01:23:45" once the race is decided (one per result panel)
    std::vector<Text*> rankTexts;  ///< how the player stood at the result
    Ref<GamePlay> race;

  private:
    double goAt_ = -1;
    double endAt_ = -1;
    bool finished_ = false;
    std::string rank_;
};

/// A line naming the track (and the level) at the start of the race, gone after a few seconds.
class TrackBanner final : public Behaviour<TrackBanner> {
  public:
    static constexpr const char* kTypeName = "TrackBanner";
    void start() override;
    void HideBanner();
    static void describe(TypeBuilder<TrackBanner>& t) { t.op("HideBanner", &TrackBanner::HideBanner); }
    Text* title = nullptr;
    float seconds = 5;
};

}  // namespace tv
