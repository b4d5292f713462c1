#pragma once

namespace tv {

class GameObject;
struct CabinLayout;

/// The inside of a car as the driver sees it: puts the car's "CockpitMount" at the driver's eyes
/// in `cabin` (the drawn body's cabin, in the car's own space) and builds a dashboard across the
/// windscreen's foot, a steering wheel that turns with the steering, the windscreen pillars and
/// the roof's front edge. Hidden from outside by the body.
void addCockpit(GameObject& car, const CabinLayout& cabin);

}  // namespace tv
