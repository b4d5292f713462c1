#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ui/text_alignment.hpp"

namespace tv {

/// A mesh uploaded to a render device; 0 is "no mesh".
using MeshId = uint32_t;
/// A texture made or uploaded by a render device; 0 is "no texture" (plain white).
using TextureId = uint32_t;
inline constexpr MeshId kNoMesh = 0;
inline constexpr TextureId kNoTexture = 0;

/// Where the frame is seen from. The camera looks along its local +z with local +y up.
struct CameraView {
    glm::vec3 position{0, 2, -10};   ///< world position, scene units
    glm::quat rotation{1, 0, 0, 0};  ///< world rotation
    float fovDegrees = 60;           ///< vertical field of view, degrees, 1..179
    float nearPlane = 0.3f;          ///< scene units, > 0
    float farPlane = 1500;           ///< scene units, > nearPlane
};

/// The sun and the light that reaches every surface regardless of its facing.
struct DirectionalLight {
    glm::vec3 direction{-0.35f, -0.8f, 0.45f};  ///< world direction the light travels; need not be unit
    glm::vec3 color{1.0f, 0.96f, 0.88f};        ///< linear RGB, 0..1
    float intensity = 1;                        ///< multiplier on `color`, 0..4
    glm::vec3 ambient{0.42f, 0.45f, 0.50f};     ///< linear RGB added to every lit surface
};

/// Linear distance fog: none before `start`, full `color` at `end`.
struct Fog {
    bool enabled = true;
    glm::vec3 color{0.72f, 0.80f, 0.88f};  ///< RGB 0..1
    float start = 120;                     ///< scene units from the camera
    float end = 600;                       ///< scene units, > start
};

/// The procedural sky drawn behind everything: a vertical gradient with drifting clouds.
struct Sky {
    bool enabled = true;                          ///< off: the frame is cleared to the fog colour
    glm::vec3 topColor{0.22f, 0.46f, 0.85f};      ///< RGB at the zenith
    glm::vec3 horizonColor{0.70f, 0.82f, 0.95f};  ///< RGB at the horizon
    glm::vec3 groundColor{0.36f, 0.38f, 0.40f};   ///< RGB below the horizon
    glm::vec3 cloudColor{1, 1, 1};                ///< RGB of lit cloud tops
    float cloudCover = 0.45f;                     ///< 0 clear .. 1 overcast
    float rotationDegrees = 0;                    ///< turn of the sky about the vertical axis, degrees
    float sunSize = 1;                            ///< 0 hides the sun disc; 1 is a natural size
};

/// Blends each frame with the ones before it, so fast camera motion streaks.
struct MotionBlurSettings {
    bool enabled = false;
    float strength = 0.5f;  ///< share of the previous frames kept at 60 frames a second, 0..0.95
    /// Real seconds since the last frame; the share is adjusted so trails last as long at any rate.
    float frameSeconds = 1.0f / 60;
    bool cut = false;  ///< the camera jumped: no trail of the frames before this one
};

/// How a surface looks: a material reduced to what the shader needs.
struct SurfaceParams {
    glm::vec4 color{1, 1, 1, 1};     ///< RGBA 0..1; tints painted vertices, alpha < 1 is see-through
    TextureId texture = kNoTexture;  ///< multiplied into the colour
    glm::vec2 textureOffset{0, 0};   ///< added to texture coordinates, in texture widths
    float envTimer = 0;              ///< shader clock, seconds: scrolls the texture along u by this
    float emission = 0;              ///< 0 lit .. 1 unlit glow (lamps, neon, flames)
};

/// One mesh drawn once. Repeated meshes are drawn instanced by the backend.
struct MeshInstance {
    MeshId mesh = kNoMesh;
    glm::mat4 world{1};  ///< object to world
    SurfaceParams surface;
};

/// A glowing camera-facing dot: nitro flames, sparks, dust.
struct Particle {
    glm::vec3 position{0};  ///< world position
    float size = 0.3f;      ///< diameter, scene units
    glm::vec4 color{1};     ///< RGBA 0..1; drawn additively, alpha scales the glow
};

/// A screen rectangle in pixels: origin at the top-left corner of the window, y down.
struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

/// How an image is cut by its fill amount.
enum class QuadFill : uint8_t {
    None,        ///< drawn whole
    Horizontal,  ///< grows from the left (from the right when `fillFromEnd`)
    Vertical,    ///< grows from the bottom (from the top when `fillFromEnd`)
    Radial,      ///< a sweep from 12 o'clock, clockwise (counter-clockwise when `fillFromEnd`)
};

/// A screen-space image or panel.
struct UiQuad {
    UiRect rect;
    glm::vec4 color{1};              ///< tint RGBA 0..1
    TextureId texture = kNoTexture;  ///< plain colour when none
    glm::vec4 uvRect{0, 0, 1, 1};    ///< texture region: u0, v0, u1, v1 (v0 at the top)
    QuadFill fill = QuadFill::None;
    float fillAmount = 1;       ///< 0..1, clamped
    bool fillFromEnd = false;   ///< reverses the fill direction
    float cornerRadius = 0;     ///< pixels; rounds the rectangle's corners
    float rotationDegrees = 0;  ///< about the rectangle's centre, clockwise on screen
    int order = 0;  ///< lower draws first; at equal order quads go under texts, then insertion order
};

/// Where text sits inside its rectangle: the interface's own alignment.
using TextAlign = TextAlignment;

/// Appearance of a screen text.
struct UiTextStyle {
    UiRect rect;
    float fontSize = 24;  ///< pixels, 4..256
    glm::vec4 color{1};   ///< RGBA 0..1
    TextAlign align = TextAlign::MiddleCenter;
    bool bold = false;
    bool wrap = true;  ///< break lines at spaces to fit the rectangle's width
    int order = 0;     ///< shares the order of UiQuad
};

/// A screen text; its characters live in the draw list's text store.
struct UiText {
    uint32_t textBegin = 0;
    uint32_t textLength = 0;
    UiTextStyle style;
};

/// A text label placed in the world, always facing the viewer, drawn over the scene.
struct WorldText {
    uint32_t textBegin = 0;
    uint32_t textLength = 0;
    glm::vec3 position{0};  ///< world position of the text's centre
    float height = 1;       ///< letter height, scene units
    glm::vec4 color{1};     ///< RGBA 0..1
    bool bold = true;
};

/// Everything the renderer draws in one frame. Made once and refilled every frame: clear()
/// keeps the storage, so a steady scene fills it without allocating.
class DrawList {
  public:
    CameraView camera;
    DirectionalLight light;
    Fog fog;
    Sky sky;
    MotionBlurSettings motionBlur;
    /// Off: no camera sees the world, so only the interface is drawn over the background.
    bool worldVisible = true;
    /// RGB 0..1 behind everything where no sky is drawn.
    glm::vec3 background{0.08f, 0.09f, 0.11f};

    /// Empties every list; keeps camera, light, fog, sky, blur and all capacity.
    void clear();

    void addMesh(MeshId mesh, const glm::mat4& world, const SurfaceParams& surface);
    void addParticle(const Particle& particle) { particles_.push_back(particle); }
    void addQuad(const UiQuad& quad) { quads_.push_back(quad); }
    void addText(std::string_view text, const UiTextStyle& style);
    void addWorldText(std::string_view text, const glm::vec3& position, float height, const glm::vec4& color,
                      bool bold = true);

    std::span<const MeshInstance> meshes() const { return meshes_; }
    std::span<const Particle> particles() const { return particles_; }
    std::span<const UiQuad> quads() const { return quads_; }
    std::span<const UiText> texts() const { return texts_; }
    std::span<const WorldText> worldTexts() const { return worldTexts_; }
    std::string_view textOf(const UiText& text) const {
        return std::string_view(textStore_).substr(text.textBegin, text.textLength);
    }
    std::string_view textOf(const WorldText& text) const {
        return std::string_view(textStore_).substr(text.textBegin, text.textLength);
    }

    /// Bytes held by all lists together (a steady frame should not grow it).
    std::size_t capacityBytes() const;

  private:
    uint32_t storeText(std::string_view text);

    std::vector<MeshInstance> meshes_;
    std::vector<Particle> particles_;
    std::vector<UiQuad> quads_;
    std::vector<UiText> texts_;
    std::vector<WorldText> worldTexts_;
    std::string textStore_;
};

}  // namespace tv
