#include "app/window_app.hpp"

#include <cstdio>

namespace tv {

int runWindow(const AppOptions&) {
    std::fprintf(stderr,
                 "torvanta: the window is not part of this build yet; use --headless --scenario FILE\n");
    return 1;
}

}  // namespace tv
