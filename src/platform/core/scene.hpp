#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/material.hpp"

namespace tv {

class Engine;

/// A template of an object tree: copies are made by running its builder on a fresh root.
/// Cars, effects and other repeated things are prefabs in scene content.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// A template field (the cars a level offers) shows the template's name, "" for an empty one.
struct PrefabNameOf {
    std::string operator()(const Prefab& prefab) const { return prefab ? prefab.name : ""; }
};
template <>
struct FieldTraits<Prefab> : NamedAssetTraits<Prefab, PrefabNameOf> {};

/// Look of a scene that the renderer reads: sky material and fog.
struct SceneLook {
    MaterialPtr skybox;  ///< its "_Rotation" float turns the sky, in degrees
    glm::vec3 fogColor{0.72f, 0.80f, 0.88f};
    float fogStart = 120.0f;  ///< scene units
    float fogEnd = 600.0f;    ///< scene units
    glm::vec3 sunDirection{-0.35f, -0.8f, 0.45f};
    glm::vec3 ambient{0.42f, 0.45f, 0.50f};
};

/// The objects of one loaded scene. The engine keeps exactly one scene active.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Position in the build list, or -1 for a scene that is not in it.
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    /// Creates an empty object (under `parent`, or at the top level).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Creates a copy of `prefab` at a world position and rotation; nullptr for an empty prefab.
    GameObject* instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);

    /// Top-level objects in hierarchy order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every object, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    /// The object at "A/B/C" from a top-level object, active or not.
    GameObject* findPath(std::string_view path) const;
    /// The first active object with this name (a name with "/" is taken as a path of active objects).
    GameObject* find(std::string_view name) const;
    /// The first active object carrying `tag`.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// The first component of type T on an active object, in creation order.
    template <class T>
    T* findObjectOfType() const {
        for (const auto& object : objects_)
            if (object && object->activeInHierarchy() && !object->destroyPending())
                if (T* found = object->getComponent<T>())
                    return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> found;
        for (const auto& object : objects_)
            if (object && object->activeInHierarchy() && !object->destroyPending())
                for (T* c : object->getComponents<T>())
                    found.push_back(c);
        return found;
    }
    /// The first component whose type is named `typeName`, on an active object.
    Component* findComponentByTypeName(std::string_view typeName) const;

    /// Grows whenever what the lookups above could answer may have changed: an object made,
    /// destroyed, renamed, retagged, moved to another parent or switched on or off, or a component
    /// added or removed. A lookup remembered with the stamp is still good while it stands, so
    /// per-frame code need not look things up by name again each frame. No two scenes ever
    /// share a stamp, so a remembered lookup is never taken for one of another scene.
    uint64_t contentsStamp() const { return contentsStamp_; }
    /// Like contentsStamp, but standing still through renames and retags: while it stands, the
    /// same objects exist, in the same order, with the same components, parents and switches.
    uint64_t structureStamp() const { return structureStamp_; }
    /// How many retags the log below holds: the objects retagged since structureStamp last moved,
    /// one entry per retag, oldest first. A caller remembers the count and later reads the entries
    /// after it, while the structure stamp is the one it saw then.
    std::size_t retagCount() const { return retagged_.size(); }
    /// The objects retagged after the first `count`; false (and nothing) when the log overflowed
    /// since: the caller must look at the whole scene.
    bool retaggedAfter(std::size_t count, std::span<GameObject* const>& objects) const;

    SceneLook look;

  private:
    friend class Engine;
    friend class GameObject;
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);
    void forget(GameObject& object);
    void compactObjects();
    void contentsChanged();
    /// A rename or a retag (`object`, when a retag): lookups may answer otherwise, the structure stands.
    void labelChanged(GameObject* retagged);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool needsCompaction_ = false;
    uint64_t contentsStamp_ = 0;
    uint64_t structureStamp_ = 0;
    static constexpr std::size_t kMostRetagsLogged = 256;
    std::vector<GameObject*> retagged_;  ///< room for kMostRetagsLogged, made with the scene
    bool retagLogFull_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

}  // namespace tv
