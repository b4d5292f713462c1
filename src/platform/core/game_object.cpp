/*
 * Keeps a scene's object tree consistent: child and root lists, parent links and cached active
 * flags change together. setActive and setParent recompute the flags through
 * refreshActiveInHierarchy, then hand the engine one list of affected components. Components enter
 * through attach, while destroy only queues or schedules removal. Once markDestroyPending has
 * flagged a subtree, findChild and pathPoints skip it.
 */
#include "platform/core/game_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"

namespace tv {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return scene_.engine();
}

void GameObject::setName(std::string name) {
    if (name == name_)
        return;  // no lookup can answer otherwise
    name_ = std::move(name);
    scene_.labelChanged(nullptr);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_)
        return;
    tag_ = std::move(tag);
    scene_.labelChanged(this);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Collected during the walk and reported after it, so the engine hears of the change only when
    // the whole subtree has its new flags.
    std::vector<Component*> changed;
    refreshActiveInHierarchy(changed);
    if (!changed.empty())
        engine().activationChanged(changed, activeInHierarchy_);
}

void GameObject::refreshActiveInHierarchy(std::vector<Component*>& changed) {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged flag ends the walk, since descendants depend only on it and their own switches:
    // a child that is itself off stays off when its parent turns on. Objects that do change all
    // flip to the same value, so one flag describes the whole list.
    if (now == activeInHierarchy_)
        return;
    activeInHierarchy_ = now;
    scene_.contentsChanged();
    for (const auto& component : components_)
        changed.push_back(component.get());
    for (GameObject* child : children_)
        child->refreshActiveInHierarchy(changed);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
    // isDescendantOf also counts the object itself, so this refuses any cycle. Passing the current
    // parent changes nothing, not even the sibling order.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this)))
        return;
    // Read under the old parent, because relinking below can change what the transform reports.
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    const uint32_t countBefore = transform_.changeCount();
    scene_.contentsChanged();
    detachFromParent();
    parent_ = parent;
    transform_.parent_ = parent ? &parent->transform_ : nullptr;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        scene_.addRoot(*this);
    }
    transform_.parentChanged(countBefore);
    if (keepWorldPlacement)
        transform_.setPositionAndRotation(worldPosition, worldRotation);
    std::vector<Component*> changed;
    refreshActiveInHierarchy(changed);
    if (!changed.empty())
        engine().activationChanged(changed, activeInHierarchy_);
}

// Leaves the object in neither list, so the caller must link it again, as setParent does.
void GameObject::detachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
        transform_.parent_ = nullptr;
    } else {
        scene_.removeRoot(*this);
    }
}

std::size_t GameObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_.roots();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<std::size_t>(it - siblings.begin());
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene_.roots_;
    // Removal comes first, so the index counts positions without this object: in A, B, C, moving A
    // to 1 gives B, A, C.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void GameObject::setAsLastSibling() {
    setSiblingIndex(static_cast<std::size_t>(-1));
}

GameObject* GameObject::findChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->name() != head || child->destroyPending())
            continue;
        if (slash == std::string_view::npos)
            return child;
        // A failed branch does not end the search: for "A/B" with two children named A, the second
        // is tried when the first has no B.
        if (GameObject* found = child->findChild(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::isDescendantOf(const GameObject& other) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &other)
            return true;
    return false;
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Links and sequence number are set before componentAdded, so the engine receives a complete
    // component.
    component->gameObject_ = this;
    component->transform_ = &transform_;
    component->time_ = &engine().time();
    component->creationSequence_ = engine().nextCreationSequence();
    Component& added = *component;
    components_.push_back(std::move(component));
    scene_.contentsChanged();
    engine().componentAdded(added);
}

void GameObject::destroy(float delay) {
    if (destroyPending_)
        return;
    if (delay > 0) {
        Engine& e = engine();
        e.scheduler().scheduleDestroy(*this, e.time().time, e.time().frameCount, delay);
        return;
    }
    engine().queueDestroy(*this);
}

void GameObject::markDestroyPending() {
    destroyPending_ = true;
    scene_.contentsChanged();
    for (GameObject* child : children_)
        child->markDestroyPending();
}

std::vector<GameObject*> pathPoints(const GameObject& group) {
    std::vector<GameObject*> points;
    auto visit = [&points](auto&& self, const GameObject& parent) -> void {
        for (GameObject* child : parent.children()) {
            if (!child->activeSelf() || child->destroyPending())
                continue;
            // A parent precedes its children, and a skipped child takes its subtree along: A
            // holding B, then C, gives A, B, C, but only C when A is off.
            points.push_back(child);
            self(self, *child);
        }
    };
    visit(visit, group);
    return points;
}

}  // namespace tv
