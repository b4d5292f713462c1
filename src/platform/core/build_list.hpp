#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class Scene;

/// Builds the content of a scene into an empty Scene.
using SceneBuilder = std::function<void(Scene&)>;

/// The game's ordered scene list: a scene's build index is its position here.
class BuildList {
  public:
    /// Appends a scene; returns its build index.
    int add(std::string name, SceneBuilder builder);
    /// Replaces the builder of an existing scene (tests swap in fixtures).
    bool replace(std::string_view name, SceneBuilder builder);
    /// Build index of `name`, or -1.
    int indexOf(std::string_view name) const;
    const std::string& nameOf(int index) const;
    const SceneBuilder& builderOf(int index) const;
    int size() const { return static_cast<int>(entries_.size()); }
    bool contains(int index) const { return index >= 0 && index < size(); }

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> entries_;
};

}  // namespace tv
