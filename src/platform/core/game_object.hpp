#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/transform.hpp"

namespace tv {

class Engine;
class Scene;

/// A scene object: name, tag, layer, active switch, a transform, ordered children and components.
/// Objects belong to a scene and are made by Scene::createObject or Scene::instantiate.
class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer) {
        if (layer == layer_)
            return;
        layer_ = layer;
        transform_.markMoved();
    }

    /// The object's own switch.
    bool activeSelf() const { return activeSelf_; }
    /// True when this object and all its ancestors are switched on.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object and its subtree (runs onEnable / onDisable of their components).
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Moves the object under `parent` (nullptr: top level), keeping its world placement when asked.
    void setParent(GameObject* parent, bool keepWorldPlacement = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    /// Moves the object to the end of its siblings (drawn over them).
    void setAsLastSibling();
    /// The descendant at "A/B/C" below this object, active or not; nullptr when absent.
    GameObject* findChild(std::string_view path) const;
    /// Names from the top-level object down to this one, separated by "/".
    std::string path() const;
    /// True when `other` is this object or one of its ancestors.
    bool isDescendantOf(const GameObject& other) const;

    /// Adds a component; it wakes at once when the object is active (after the build of a scene).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        attach(std::move(owned));
        return component;
    }
    /// The first component of type T (or derived from it), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* match = dynamic_cast<T*>(c.get()))
                    return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* match = dynamic_cast<T*>(c.get()))
                    found.push_back(match);
        return found;
    }
    /// The first T on this object or a descendant, depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* own = getComponent<T>())
            return own;
        for (GameObject* child : children_)
            if (T* found = child->getComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* match = dynamic_cast<T*>(c.get()))
                    out.push_back(match);
        for (GameObject* child : children_)
            child->getComponentsInChildren(out, includeInactive);
    }
    /// The first T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->getComponent<T>())
                return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return scene_; }
    Engine& engine() const;

    /// Destroys the object and its subtree at the end of this frame, or after `delay` seconds.
    void destroy(float delay = 0);
    /// True once destruction has been requested (the object goes at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

  private:
    friend class Engine;
    friend class Scene;
    void attach(std::unique_ptr<Component> component);
    void detachFromParent();
    void refreshActiveInHierarchy(std::vector<Component*>& changed);
    void markDestroyPending();

    // What the frame reads of every moved object comes first, beside the transform's own
    // values (see Transform): the parent, the layer and the switches share their cache lines.
    Scene& scene_;
    GameObject* parent_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

/// The active descendants of `group` in hierarchy order, depth first, `group` itself excluded:
/// the points of a path. A descendant counts when it and every object between it and `group`
/// are switched on.
std::vector<GameObject*> pathPoints(const GameObject& group);

}  // namespace tv
