#include <cstdio>

// Replaced by the real command line once the app module lands.
int main() {
    std::puts("torvanta: not built yet");
    return 0;
}
