#pragma once

namespace tv {

class Engine;
class Scene;

/// An engine service with frame hooks (physics, audio, adverts, input...). Registered once per
/// engine and kept across scene loads.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    /// Start of a frame, before any component runs.
    virtual void onFrameBegin(Engine&) {}
    /// One physics step of `dt` seconds, after the components' fixedUpdate.
    virtual void onFixedStep(Engine&, float /*dt*/) {}
    /// After every component's update, before delayed calls and lateUpdate.
    virtual void onAfterUpdate(Engine&) {}
    /// After lateUpdate: the frame's logic is done.
    virtual void onFrameEnd(Engine&) {}
    /// A scene is about to be destroyed.
    virtual void onSceneUnloading(Engine&, Scene&) {}
    /// A new scene was built and its components have woken.
    virtual void onSceneLoaded(Engine&, Scene&) {}
};

}  // namespace tv
