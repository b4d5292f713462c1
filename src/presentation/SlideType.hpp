#pragma once

namespace tv {

/// The screen edge a sliding panel comes in from.
enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

}  // namespace tv
