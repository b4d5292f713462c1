#pragma once
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

namespace tv {

/// A level's music: one of three tracks, drawn afresh each time the level scene loads, played at
/// a fifth of full volume when sound is on ("SoundControl" 0).
class BackgroundMusic : public Behaviour<BackgroundMusic> {
  public:
    static constexpr const char* kTypeName = "BackgroundMusic";
    static void describe(TypeBuilder<BackgroundMusic>& t) {
        t.field("otherClip1", &BackgroundMusic::otherClip1)
            .field("otherClip2", &BackgroundMusic::otherClip2)
            .field("otherClip3", &BackgroundMusic::otherClip3)
            .field("A1", &BackgroundMusic::A1);
        t.reading("Counter", &BackgroundMusic::counter);
        t.op("CheckBackgroundMusi", &BackgroundMusic::CheckBackgroundMusi);
    }

    /// Volume the music plays at, 0..1.
    static constexpr float kMusicVolume = 0.2f;

    /// Draws the track when the component comes into being.
    void awake() override;
    void start() override { CheckBackgroundMusi(); }
    /// Puts the chosen track on `A1`, plays it when sound is on, and sets its volume.
    void CheckBackgroundMusi();

    /// The track drawn for this level: 0, 1 or 2.
    int counter() const { return Counter; }

    // The three tracks, by clip name ("music1"...).
    std::string otherClip1;
    std::string otherClip2;
    std::string otherClip3;
    Ref<AudioSource> A1;  ///< the source the music plays on

  private:
    int Counter = 0;
};

}  // namespace tv
