#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tv {

/// Fades a picture in, holds it, and fades it out again, on a timetable of game time from when
/// it starts: the splash screen's picture comes up out of the dark and goes before the menu takes
/// over. It works on every image and text in its object's subtree, taking each one's own
/// transparency as full strength, so a half-clear shade stays half-clear at the height of it.
class PictureFade : public Behaviour<PictureFade> {
  public:
    static constexpr const char* kTypeName = "PictureFade";
    static void describe(TypeBuilder<PictureFade>& t);

    void start() override;
    void update() override;

    /// The share of full strength shown `seconds` after the start, 0..1.
    float strengthAt(float seconds) const;
    /// The share of full strength shown now, 0..1.
    float strength() const { return shown; }

    float delay = 0;              ///< seconds before the picture starts to come up (drawn clear till then)
    float fadeInSeconds = 0.6f;   ///< seconds from clear to full; 0 shows it at once
    float holdSeconds = 1;        ///< seconds at full strength
    float fadeOutSeconds = 0.4f;  ///< seconds from full to clear; below 0 it never fades out

  private:
    void apply(float strength);

    template <class C>
    struct Faded {
        Ref<C> part;
        float alpha = 1;  ///< its own transparency, full strength
    };
    std::vector<Faded<Image>> images;
    std::vector<Faded<Text>> texts;
    float elapsed = 0;
    float shown = -1;  ///< strength last applied; -1 before the first frame
};

}  // namespace tv
