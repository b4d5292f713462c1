#pragma once
// The look of the front end's screens: one palette and a handful of widgets (cards, buttons, icon
// buttons, badges, locks) built from the interface's shapes, so every screen reads as one game.
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/color.hpp"

namespace tv {

class Button;
class GameObject;
class Image;
class Scene;
class Text;

namespace menu {

// The palette: a night-blue ground, amber for what moves the player on, teal for the garage.
inline constexpr Color kInk{0.05f, 0.07f, 0.11f, 1};        ///< text on light buttons
inline constexpr Color kShade{0.04f, 0.06f, 0.10f, 0.82f};  ///< panels over the 3D world
inline constexpr Color kCard{0.11f, 0.14f, 0.21f, 0.96f};   ///< cards and dialogs
inline constexpr Color kCardLight{0.18f, 0.22f, 0.31f, 1};  ///< a raised card
inline constexpr Color kAmber{1.0f, 0.70f, 0.16f, 1};       ///< the main call to action
inline constexpr Color kTeal{0.12f, 0.66f, 0.70f, 1};       ///< garage and cars
inline constexpr Color kBlue{0.22f, 0.45f, 0.88f, 1};       ///< ordinary buttons
inline constexpr Color kRed{0.86f, 0.22f, 0.20f, 1};        ///< leaving, quitting
inline constexpr Color kGreen{0.20f, 0.70f, 0.32f, 1};      ///< switched on, bought
inline constexpr Color kGrey{0.36f, 0.39f, 0.45f, 1};       ///< switched off
inline constexpr Color kMuted{0.66f, 0.71f, 0.80f, 1};      ///< secondary text
inline constexpr Color kGold{1.0f, 0.80f, 0.22f, 1};        ///< coins
inline constexpr Color kLockShade{0.07f, 0.09f, 0.13f, 1};  ///< over what is still closed

/// A rounded card of `color` at `anchor` + `position`, `size` reference pixels.
GameObject& card(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size, const Color& color = kCard);
/// A text element; `align` is one of the interface's alignments by number (see TextAlignment).
Text& text(Scene& scene, GameObject& parent, const std::string& name, const std::string& words,
           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize,
           const Color& color = colors::kWhite, int align = 4);
/// A rounded button with a caption (and a smaller second line when `detail` is not empty).
Button& button(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Color& color = kBlue,
               const std::string& detail = "", const Color& captionColor = colors::kWhite);
/// A round button showing a built-in interface picture (`texture`: "arrow_left", "circle"...) or
/// a short text when `texture` is empty.
Button& roundButton(Scene& scene, GameObject& parent, const std::string& name, const std::string& texture,
                    const std::string& caption, glm::vec2 anchor, glm::vec2 position, float diameter,
                    const Color& color = kBlue);
/// A small picture from the interface's shapes, `size` reference pixels, turned `degrees`.
Image& icon(Scene& scene, GameObject& parent, const std::string& name, const std::string& texture,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Color& color = colors::kWhite,
            float degrees = 0);
/// A coin: a gold disc with a darker rim.
void coin(Scene& scene, GameObject& parent, glm::vec2 anchor, glm::vec2 position, float diameter);
/// A padlock: a shackle over a body.
void padlock(Scene& scene, GameObject& parent, glm::vec2 anchor, glm::vec2 position, float height,
             const Color& color = kMuted);
/// A lock overlay covering a rectangle of the parent: a dark card that takes the press (so what
/// lies under it can neither be started nor take the focus) with a padlock and an optional line
/// of text. Drawn over whatever was made before it in the same parent.
GameObject& lockOverlay(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const std::string& words = "");
/// A full-window shade with a centred dialog card of `size`, which slides up into it each time it
/// is shown; returns the shade (the object to show and hide) and puts the card in `cardOut`.
GameObject& dialog(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 size,
                   GameObject*& cardOut);

}  // namespace menu
}  // namespace tv
