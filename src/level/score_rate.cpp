/*
 * Maps speed to stepped rates without blending: 149.9 gives 12, 150 gives 20.
 */
#include "level/score_rate.hpp"

namespace tv {

float scoreRate(float kmh) {
    if (kmh >= 200)
        return 25;
    if (kmh >= 150)
        return 20;
    if (kmh >= 100)
        return 12;
    if (kmh >= 50)
        return 8;
    return 0;
}

}  // namespace tv
