// The heap counter of the drawing tests, shared: this program counts allocations the same way.
#include "platform/render/allocation_probe.cpp"
