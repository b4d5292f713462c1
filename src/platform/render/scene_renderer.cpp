/*
 * Gathers what the scene shows into one draw list per frame and hands it to the device. Mesh
 * renderers, cameras, lights and emitters sit in lists of unowned pointers, and each component
 * stores its own position in listIndex_, where -1 means not enrolled; add and remove must keep
 * that index and the list in step. A build clears the draw list, adds the world as the chosen
 * camera sees it, then walks the interface with a rising order number. Text labels are not
 * enrolled but searched for in the scene on every world build.
 */
#include "platform/render/scene_renderer.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/motion_blur.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/sky_material.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv {

namespace {

// Order matters for cameras and lights ("the last switched on wins"), not for the rest.
template <class T>
void enrol(std::vector<T*>& list, T& item, int& index) {
    // An enrolled item keeps its place, so a second add neither duplicates it nor moves it to the
    // end.
    if (index >= 0)
        return;
    index = static_cast<int>(list.size());
    list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap. Taking index 1 out of [A, B, C,
// D] leaves [A, D, C], with D's stored index changed from 3 to 1.
template <class T>
void withdrawUnordered(std::vector<T*>& list, int& index, auto&& indexOf) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    T* moved = list.back();
    list[index] = moved;
    indexOf(*moved) = index;
    list.pop_back();
    // Must come last: when the item leaving is itself the last one, the line that renumbers the
    // moved item has just written to this same index.
    index = -1;
}

// Removes while keeping the order, at the cost of renumbering all that follows. Taking index 1 out
// of [A, B, C, D] leaves [A, C, D], with C now at 1 and D at 2.
template <class T>
void withdrawOrdered(std::vector<T*>& list, int& index, auto&& indexOf) {
    // An index of -1 means the item is not enrolled, so removing it twice does nothing the second
    // time.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + index);
    for (std::size_t i = static_cast<std::size_t>(index); i < list.size(); ++i)
        indexOf(*list[i]) = static_cast<int>(i);
    index = -1;
}

QuadFill quadFillOf(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal:
            return QuadFill::Horizontal;
        case FillMethod::Vertical:
            return QuadFill::Vertical;
        case FillMethod::Radial:
            return QuadFill::Radial;
        case FillMethod::None:
            break;
    }
    return QuadFill::None;
}

// A rotation about the screen's axis in degrees, -180..180, counter-clockwise positive.
float signedDegrees(float degrees) {
    // Takes off at most one turn, so the input is expected in 0..360: 350 becomes -10, while 180
    // stays 180.
    return degrees > 180 ? degrees - 360 : degrees;
}

constexpr float kRoundedCorner = 16;  // reference pixels

// The focus ring's width and least rounding, reference pixels, and its colour; and how far a
// hovered or focused button goes toward white.
constexpr float kFocusBand = 5;
constexpr float kFocusCorner = 8;
constexpr glm::vec4 kFocusColor{1, 0.82f, 0.25f, 1};
constexpr float kLitShare = 0.25f;

// Corner radius of an image's quad: its sprite's rounding, 0 for square ones.
float cornerRadiusOf(const std::string& sprite, const UiRect& rect, float scale) {
    if (sprite == "rounded")
        return kRoundedCorner * scale;
    // Half the shorter side makes the ends semicircles: a 200 by 60 rectangle gets a radius of 30.
    if (sprite == "pill")
        return std::min(rect.width, rect.height) * 0.5f;
    return 0;
}

// How a button answers the player: faded while it does nothing, darker while held, lighter
// under the mouse or the focus.
glm::vec4 buttonTint(const Button& button, glm::vec4 color, bool lit) {
    // The states are tested in order of precedence: a button that does nothing looks faded even if
    // it is held or focused, and a held one ignores the lighter look.
    if (!button.interactable() || !button.isActiveAndEnabled())
        return color * glm::vec4(0.78f, 0.78f, 0.78f, 0.6f);
    if (button.looksHeld())
        return color * glm::vec4(0.72f, 0.72f, 0.72f, 1);
    // Moves each colour channel a quarter of the way to 1 and keeps alpha: 0.4 becomes 0.55.
    if (lit)
        return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1), kLitShare), color.a);
    return color;
}

// The focus ring: a band in the focus colour just outside the button, under its image.
UiQuad focusRing(const UiRect& rect, float cornerRadius, float scale, int order) {
    const float band = kFocusBand * scale;
    UiQuad ring;
    ring.rect = {rect.x - band, rect.y - band, rect.width + band * 2, rect.height + band * 2};
    ring.color = kFocusColor;
    // Adding the band to the inner radius keeps the ring equally wide around the corners. A square
    // button at scale 1 gets 8 + 5 = 13.
    ring.cornerRadius = std::max(cornerRadius, kFocusCorner * scale) + band;
    ring.order = order;
    return ring;
}

}  // namespace

// Keeps both references, so the engine and the device must outlive this object. Components found
// here enrol in scene order, and listIndex_ stops them from being entered again if they add
// themselves later.
SceneRenderer::SceneRenderer(Engine& engine, RenderDevice& device) : engine_(engine), device_(device) {
    for (const auto& object : engine.scene().objects()) {
        if (!object || !object->activeInHierarchy())
            continue;
        for (const auto& component : object->components()) {
            if (!component->isActiveAndEnabled())
                continue;
            if (auto* mesh = dynamic_cast<MeshRenderer*>(component.get()))
                add(*mesh);
            else if (auto* camera = dynamic_cast<Camera*>(component.get()))
                add(*camera);
            else if (auto* light = dynamic_cast<Light*>(component.get()))
                add(*light);
            else if (auto* emitter = dynamic_cast<ParticleEmitter*>(component.get()))
                add(*emitter);
        }
    }
}

// Writes through every listed pointer, so a component has to be removed from its list before it is
// destroyed.
SceneRenderer::~SceneRenderer() {
    // Components outliving this renderer must not try to leave it later.
    for (MeshRenderer* m : meshes_)
        m->listIndex_ = -1;
    for (Camera* c : cameras_)
        c->listIndex_ = -1;
    for (Light* l : lights_)
        l->listIndex_ = -1;
    for (ParticleEmitter* e : emitters_)
        e->listIndex_ = -1;
}

SceneRenderer* SceneRenderer::of(Engine& engine) {
    return engine.findSubsystem<SceneRenderer>();
}

void SceneRenderer::add(MeshRenderer& r) {
    enrol(meshes_, r, r.listIndex_);
}
void SceneRenderer::remove(MeshRenderer& r) {
    withdrawUnordered(meshes_, r.listIndex_, [](MeshRenderer& m) -> int& { return m.listIndex_; });
}
void SceneRenderer::add(Camera& c) {
    enrol(cameras_, c, c.listIndex_);
}
// Order is kept here because activeCamera settles equal depths by position in the list.
void SceneRenderer::remove(Camera& c) {
    withdrawOrdered(cameras_, c.listIndex_, [](Camera& m) -> int& { return m.listIndex_; });
}
void SceneRenderer::add(Light& l) {
    enrol(lights_, l, l.listIndex_);
}
void SceneRenderer::remove(Light& l) {
    withdrawOrdered(lights_, l.listIndex_, [](Light& m) -> int& { return m.listIndex_; });
}
void SceneRenderer::add(ParticleEmitter& e) {
    enrol(emitters_, e, e.listIndex_);
}
void SceneRenderer::remove(ParticleEmitter& e) {
    withdrawUnordered(emitters_, e.listIndex_, [](ParticleEmitter& m) -> int& { return m.listIndex_; });
}

void SceneRenderer::onSceneUnloading(Engine&, Scene&) {
    // Every component leaves as the scene goes dormant; this only guards against stragglers.
    for (MeshRenderer* m : meshes_)
        m->listIndex_ = -1;
    for (Camera* c : cameras_)
        c->listIndex_ = -1;
    for (Light* l : lights_)
        l->listIndex_ = -1;
    for (ParticleEmitter* e : emitters_)
        e->listIndex_ = -1;
    // The indices were reset first because a leftover index of 0 or more would make enrol turn the
    // component away when it is switched on again.
    meshes_.clear();
    cameras_.clear();
    lights_.clear();
    emitters_.clear();
}

Camera* SceneRenderer::activeCamera() const {
    Camera* best = nullptr;
    // The >= lets the later camera win a tie: with depths 0, 1, 1 the third one draws. With no
    // camera enrolled the result is null.
    for (Camera* c : cameras_)
        if (!best || c->depth >= best->depth)
            best = c;
    return best;
}

void SceneRenderer::render(glm::ivec2 size) {
    build(size);
    device_.render(list_, size);
}

void SceneRenderer::build(glm::ivec2 size) {
    list_.clear();
    // Switched off here because buildWorld writes the blur settings only when the camera has an
    // enabled MotionBlur.
    list_.motionBlur.enabled = false;
    if (const Camera* camera = activeCamera()) {
        buildWorld(*camera);
    } else {
        // Without a camera the world is hidden over a black background, but the interface is still
        // added below.
        list_.worldVisible = false;
        list_.background = {0, 0, 0};
    }
    if (UiSystem* ui = engine_.findSubsystem<UiSystem>()) {
        // The interface is laid out for the surface it is drawn on.
        if (ui->screenSize() != glm::vec2(size))
            ui->setScreenSize(size.x, size.y);
        // Comes after the resize, so the elements are visited once the UI knows the same height
        // that is used to flip their rectangles.
        addInterface(*ui, size);
    }
}

void SceneRenderer::buildWorld(const Camera& camera) {
    const SceneLook& look = engine_.scene().look;
    list_.worldVisible = true;
    list_.camera = camera.view();
    list_.background = camera.background;
    list_.sky = skyFromMaterial(look.skybox.get());
    // Has to follow the line above, which replaces the whole sky including this flag.
    list_.sky.enabled = camera.drawSky;
    list_.fog = Fog{true, look.fogColor, look.fogStart, look.fogEnd};
    if (lights_.empty()) {
        // With no light enrolled, the scene's look gives direction and ambient, and colour and
        // intensity stay at the defaults of DirectionalLight.
        list_.light = DirectionalLight{};
        list_.light.direction = look.sunDirection;
        list_.light.ambient = look.ambient;
    } else {
        const Light& sun = *lights_.front();
        list_.light = DirectionalLight{sun.direction(), sun.color, sun.intensity, sun.ambient};
    }
    if (MotionBlur* blur = camera.getComponent<MotionBlur>(); blur && blur->isActiveAndEnabled())
        list_.motionBlur = {true, std::clamp(blur->blurAmount, 0.0f, 0.95f), engine_.time().unscaledDeltaTime,
                            blur->takeCut()};

    for (MeshRenderer* renderer : meshes_) {
        // A renderer can be enrolled yet hidden, so this is checked every frame, before any mesh
        // or surface is resolved.
        if (!renderer->visible)
            continue;
        const MeshId mesh = renderer->resolveMesh(device_);
        // The surface is resolved only once there is a mesh to draw it on.
        if (mesh != kNoMesh)
            list_.addMesh(mesh, renderer->transform().localToWorld(), renderer->resolveSurface(device_));
    }
    for (const ParticleEmitter* emitter : emitters_)
        emitter->appendTo(list_);
    addLabels();
}

void SceneRenderer::addLabels() {
    // Labels are few among many objects: match the exact type (the class is final), which is
    // cheaper than a cast per component.
    const TypeInfo* labelType = &TextLabel3D::staticType();
    // Visits every object in the scene, so unlike the enrolled kinds its cost grows with the
    // scene's size.
    for (const auto& object : engine_.scene().objects()) {
        if (!object || !object->activeInHierarchy() || object->destroyPending())
            continue;
        for (const auto& component : object->components()) {
            if (&component->type() != labelType || !component->isActiveAndEnabled())
                continue;
            const auto& label = static_cast<const TextLabel3D&>(*component);
            list_.addWorldText(label.text(), label.worldPosition(), label.size(), label.color());
        }
    }
}

// Each element takes its order numbers as ring, image, text, from one counter that runs across all
// elements. If the first element is a focused button with an image and a text, they get 0, 1 and
// 2.
void SceneRenderer::addInterface(UiSystem& ui, glm::ivec2 size) {
    struct Pass {
        SceneRenderer& self;
        float screenHeight;
        int order;
        const Button* focused;
        const Button* hovered;
    } pass{*this, static_cast<float>(size.y), 0, ui.focusVisible() ? ui.focused() : nullptr, ui.hovered()};
    // One reference captured, so the visitor fits std::function's own storage: no allocation.
    ui.forEachElement([&pass](const UiElement& e) {
        DrawList& list = pass.self.list_;
        // Element rectangles measure y upwards and quads measure it down from the top. On a screen
        // 1080 high, an element from y 900 to 1000 starts at 1080 - 1000 = 80 and stays 100 high.
        const UiRect rect{e.rect.min.x, pass.screenHeight - e.rect.max.y, e.rect.width(), e.rect.height()};
        if (e.image && e.image->isActiveAndEnabled()) {
            UiQuad quad;
            quad.rect = rect;
            quad.color = e.image->color();
            const std::string& sprite = e.image->sprite();
            quad.cornerRadius = cornerRadiusOf(sprite, rect, e.scale);
            if (e.button) {
                // pass.focused is null while the focus is not to be shown, and e.button is not
                // null here, so neither ring nor lighter tint appears then.
                const bool focused = e.button == pass.focused;
                if (focused)
                    list.addQuad(focusRing(rect, quad.cornerRadius, e.scale, pass.order++));
                quad.color = buttonTint(*e.button, quad.color, focused || e.button == pass.hovered);
            }
            // Names that gave a corner radius are shapes and have no picture to look up.
            if (quad.cornerRadius == 0 && !sprite.empty())
                quad.texture = pass.self.device_.findTexture(sprite);
            quad.fill = quadFillOf(e.image->fillMethod());
            quad.fillAmount = e.image->fillAmount();
            const float turn = signedDegrees(e.object->transform().eulerAngles().z);
            // An angle of 350 becomes -10 and is passed on as 10, since the quad's rotation runs
            // the opposite way.
            quad.rotationDegrees = -turn;  // the UI turns counter-clockwise for positive angles
            quad.order = pass.order++;
            list.addQuad(quad);
        }
        if (e.text && e.text->isActiveAndEnabled() && !e.text->text().empty()) {
            UiTextStyle style;
            style.rect = rect;
            // Limits the size after scaling: 20 at scale 0.1 would be 2 and is raised to 4.
            style.fontSize = std::clamp(e.text->fontSize() * e.scale, 4.0f, 256.0f);
            style.color = e.text->color();
            style.align = e.text->alignment();
            style.bold = true;
            style.order = pass.order++;
            list.addText(e.text->text(), style);
        }
    });
}

}  // namespace tv
