#pragma once
#include <string>

namespace tv {

/// `--ui-anchor SCENE[:PATH]`, an aid for whoever lays out screens, never part of play: builds
/// the scene headless on a throwaway store at a window of `width` x `height` pixels, turns the
/// pixel offsets of every rectangle below each of its canvases (or below the object at PATH) into
/// anchors, and prints each rectangle's anchors before and after. Returns 0, or 2 when the scene
/// or the object is not there (one line on stderr).
int runUiAnchor(const std::string& target, int width, int height);

}  // namespace tv
