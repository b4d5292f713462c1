#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/clip_library.hpp"

namespace tv {

/// Makes every sound of the game from code at start-up; nothing is loaded from disk.
/// Everything is deterministic: the same build makes the same samples on every run.
class Synth {
  public:
    /// Number of background music tracks ("music1" .. "music3").
    static constexpr int kMusicTracks = 3;

    /// Every clip's name, effects first: "engine", "horn", "nitro", "crash", "click", "back",
    /// "beep", "go", "music1", "music2", "music3".
    static const std::array<std::string_view, 11>& names();
    /// All clips below, made now.
    static ClipLibrary buildLibrary();
    /// Every clip by name and length, without samples: for runs where nothing is heard.
    static ClipLibrary buildStandIns();
    /// The one clip called `name` (one of those above), or nullptr for any other name.
    static AudioClipPtr make(std::string_view name);
    /// The samples of the clip called `name`, made now; empty for any other name.
    static std::vector<float> samples(std::string_view name);
    /// Length in frames of the clip called `name` without making it; -1 for any other name.
    static int lengthOf(std::string_view name);

    /// Seamless engine loop (0.5 s) at idle; play it with a pitch of about 0.6..2.5 for the revs.
    static AudioClipPtr engine();
    /// Two-tone car horn, 2 s.
    static AudioClipPtr horn();
    /// Rushing nitro burst, 1.6 s.
    static AudioClipPtr nitro();
    /// Metal crash with ringing panels, 1.4 s.
    static AudioClipPtr crash();
    /// Bright button click for forward buttons, 60 ms.
    static AudioClipPtr click();
    /// Lower, falling click for back buttons, 90 ms.
    static AudioClipPtr back();
    /// Countdown beep ("3", "2", "1"), 0.25 s.
    static AudioClipPtr beep();
    /// Higher, longer beep for "GO", 0.6 s.
    static AudioClipPtr go();
    /// Background music track `index` (0..2), a seamless loop of 30..60 s; named "music<index+1>".
    static AudioClipPtr music(int index);
    /// The samples of music track `index` (0..2), and its length in frames without making it.
    static std::vector<float> musicSamples(int index);
    static int musicLength(int index);
};

}  // namespace tv
