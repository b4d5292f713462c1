#pragma once
#include "platform/core/component.hpp"

namespace tv {

class AudioSource;

/// On the horn button ("HornButton"): a press sounds the horn for 2 s; while `horn` is set the
/// car's lane clearing pushes the traffic ahead aside (one-way levels only).
class Horn_script : public Behaviour<Horn_script> {
  public:
    static constexpr const char* kTypeName = "Horn_script";
    static void describe(TypeBuilder<Horn_script>& t);

    /// Seconds a press sounds the horn.
    static constexpr float kHornSeconds = 2;

    void start() override;
    /// The button's press: horn on, its sound from the beginning, off again 2 s later.
    void HornOn();
    void Hornsetfalse();

    bool horn = false;
    Ref<AudioSource> hornsound;  ///< the button's own sound source
};

}  // namespace tv
