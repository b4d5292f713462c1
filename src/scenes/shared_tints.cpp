#include "scenes/shared_tints.hpp"

#include <memory>
#include <vector>

namespace tv {

MaterialPtr sharedTint(const glm::vec4& color, float emission) {
    struct Entry {
        glm::vec4 color;
        float emission;
        MaterialPtr material;
    };
    // Made while scenes are built, on the main thread; the same colours come back level after level.
    static std::vector<Entry> made;
    for (const Entry& e : made)
        if (e.color == color && e.emission == emission)
            return e.material;
    auto material = std::make_shared<Material>("tint");
    material->color = color;
    if (emission > 0)
        material->setFloat("_Emission", emission);
    made.push_back({color, emission, material});
    return material;
}

}  // namespace tv
