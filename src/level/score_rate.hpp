#pragma once

namespace tv {

/// The running score's rate: points per second at a car speed in km/h, testing from the highest
/// tier down: 25 at 200 and more, 20 at 150, 12 at 100, 8 at 50, nothing below.
float scoreRate(float kmh);

}  // namespace tv
