/*
 * Keeps the object list of one scene, answers lookups by name, path, tag or component type, and
 * stamps changes so callers can cache those answers. objects_ owns the objects, while roots_ and
 * the retag log hold plain pointers into it. Creating or forgetting an object goes through
 * contentsChanged, which moves both stamps and empties the log; a rename or retag goes through
 * labelChanged, which leaves the structure stamp alone. Forgetting empties a slot in objects_, and
 * compactObjects closes the gaps later, so walks over the list must expect null entries.
 */
#include "platform/core/scene.hpp"

#include <algorithm>
#include <atomic>

#include "platform/core/engine.hpp"

namespace tv {
namespace {
// Matches the first path segment on this level and recurses into the children with the rest. If
// two siblings are both called "A" and the first has no "B", "A/B" is still found under the
// second, because a failed branch just moves on to the next sibling.
GameObject* findUnder(const std::vector<GameObject*>& level, std::string_view path, bool activeOnly) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* object : level) {
        if (object->name() != head || object->destroyPending())
            continue;
        if (activeOnly && !object->activeInHierarchy())
            continue;
        if (slash == std::string_view::npos)
            return object;
        if (GameObject* found = findUnder(object->children(), path.substr(slash + 1), activeOnly))
            return found;
    }
    return nullptr;
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {
    // With the room made up front and the log capped at the same count, labelChanged can append
    // without reallocating.
    retagged_.reserve(kMostRetagsLogged);
    contentsChanged();
}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    contentsChanged();
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        object.setParent(parent, false);
    } else {
        addRoot(object);
    }
    return object;
}

GameObject* Scene::instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    if (!prefab)
        return nullptr;
    GameObject* root;
    {
        // The inner block ends the deferral before wakeSubtree runs, so waking starts from a fully
        // built tree at its final placement.
        Engine::WakeDeferral deferral(engine_);
        root = &createObject(prefab.name, parent);
        root->transform().setPositionAndRotation(position, rotation);
        prefab.build(*root);
        // The builder may have placed parts relative to the root; keep the requested placement.
        root->transform().setPositionAndRotation(position, rotation);
    }
    engine_.wakeSubtree(*root);
    return root;
}

GameObject* Scene::findPath(std::string_view path) const {
    if (path.empty())
        return nullptr;
    return findUnder(roots_, path, false);
}

GameObject* Scene::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos)
        return findUnder(roots_, name, true);
    for (const auto& object : objects_)
        if (object && object->activeInHierarchy() && !object->destroyPending() && object->name() == name)
            return object.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& object : objects_)
        if (object && object->activeInHierarchy() && !object->destroyPending() && object->compareTag(tag))
            return object.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_)
        if (object && object->activeInHierarchy() && !object->destroyPending() && object->compareTag(tag))
            found.push_back(object.get());
    return found;
}

Component* Scene::findComponentByTypeName(std::string_view typeName) const {
    for (const auto& object : objects_) {
        if (!object || !object->activeInHierarchy() || object->destroyPending())
            continue;
        for (const auto& component : object->components())
            if (component->type().name() == typeName)
                return component.get();
    }
    return nullptr;
}

void Scene::addRoot(GameObject& object) {
    roots_.push_back(&object);
}

void Scene::removeRoot(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end())
        roots_.erase(it);
}

namespace {
// One counter serves all scenes, which keeps their stamps distinct. The first stamp is 1, so 0 can
// stand for "nothing seen yet". Relaxed order is enough, as just the uniqueness of the number
// matters.
uint64_t nextStamp() {
    static std::atomic<uint64_t> lastStamp{0};
    return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

void Scene::contentsChanged() {
    contentsStamp_ = nextStamp();
    structureStamp_ = contentsStamp_;
    // Logged pointers may belong to an object that is going away, and counts taken under the old
    // structure stamp no longer apply.
    retagged_.clear();
    retagLogFull_ = false;
}

void Scene::labelChanged(GameObject* retagged) {
    contentsStamp_ = nextStamp();
    if (!retagged)
        return;
    if (retagged_.size() < kMostRetagsLogged)
        retagged_.push_back(retagged);
    else
        retagLogFull_ = true;
}

// With 5 entries logged and a count of 2, the span covers entries 2 to 4; a count of 5 gives true
// with an empty span. The span views the log itself, so use it before the log changes again.
bool Scene::retaggedAfter(std::size_t count, std::span<GameObject* const>& objects) const {
    if (retagLogFull_ || count > retagged_.size())
        return false;
    objects = std::span<GameObject* const>(retagged_).subspan(count);
    return true;
}

void Scene::forget(GameObject& object) {
    contentsChanged();
    for (auto& owned : objects_) {
        if (owned.get() == &object) {
            // Emptying the slot instead of erasing it keeps the other indices in place for a loop
            // that is walking objects_.
            owned.reset();
            needsCompaction_ = true;
            return;
        }
    }
}

void Scene::compactObjects() {
    if (!needsCompaction_)
        return;
    // Removal keeps the survivors in creation order, which the "first object" lookups depend on.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    needsCompaction_ = false;
}

}  // namespace tv
