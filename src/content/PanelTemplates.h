#pragma once
// The interface's templates, as a designer would author them in an editor, and the look
// they share (look.md: portrait 1080 x 1920 reference, rounded deep-navy panels, chunky
// buttons with a darker bottom edge, white bold text with a dark outline).
//
// Registered templates (eng::TemplateRegistry; panels carry their UiPanelType as data):
//   "GUIManager"       the interface root: a scaled root canvas, the event system, the four
//                      layer canvases (screens, popups, notifications, loading, drawn in that
//                      order) and the loading view, with the panel manager wired to them.
//                      Instantiate it once, as a root of the scene that holds the app-wide
//                      managers; it survives scene loads.
//   "UILoading"        the loading view: a full-screen gradient with the game's name, a text
//                      line and the loading bar, hidden until a load starts.
//   "Coin"             one flying coin of a coin shower.
//   "DemoPopup", "DemoBottomPopup", "DemoSidePopup", "ScreenDemoShop"
//                      the demo panels (a scaling popup, a bottom sheet, a side sheet and a
//                      shop screen with a coin counter and a coin shower).
// The UI configuration (ui.json, panelInstances) lists the panel templates the panel
// manager may open.
//
// The Create* functions build the common pieces under a parent, active, in canvas units
// from the parent's centre, for templates (and tests) to assemble panels from.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Sprite.h"
#include "ui/UiPanelType.h"

namespace eng {
class Canvas;
class GameObject;
class Label;
class Transform;
} // namespace eng

class DemoPanel;
class MoneyClaimFx;
class MoneyTween;
class PanelAnim;
class SpawnUnitButton;
class ToggleButton;
class UIPanel;
class ZelButton;

class PanelTemplates {
public:
    static constexpr const char* kInterface = "GUIManager";
    static constexpr const char* kLoading = "UILoading";
    static constexpr const char* kCoin = "Coin";

    // The colour roles of the interface.
    struct Palette {
        static constexpr glm::vec4 panel{0x1E / 255.0f, 0x2A / 255.0f, 0x4A / 255.0f, 0.9f};
        static constexpr glm::vec4 primary{0x3C / 255.0f, 0xCB / 255.0f, 0x5A / 255.0f, 1.0f};
        static constexpr glm::vec4 destructive{0xE5 / 255.0f, 0x48 / 255.0f, 0x4D / 255.0f, 1.0f};
        static constexpr glm::vec4 coin{1.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f};
        static constexpr glm::vec4 secondary{0x5A / 255.0f, 0x6E / 255.0f, 0x96 / 255.0f, 1.0f};
        static constexpr glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
        static constexpr glm::vec4 outline{0.05f, 0.07f, 0.15f, 0.85f};
        // The full-screen shade behind a popup.
        static constexpr glm::vec4 dim{0.0f, 0.0f, 0.0f, 0.55f};
    };

    // Registers every template above (again: replaces them).
    static void RegisterAll();

    // Makes `root` a panel's top: stretched over its layer, with its own canvas and a canvas
    // group for fades. Returns the canvas.
    static eng::Canvas& MakePanelRoot(eng::GameObject& root);
    // A rounded deep-navy window with a soft shadow.
    static eng::Transform& CreatePanelWindow(std::string name, eng::Transform& parent,
                                             glm::vec2 anchoredPosition, glm::vec2 size);
    // White text with a dark outline.
    static eng::Label& CreateText(std::string name, eng::Transform& parent, std::string text, float fontSize,
                                  glm::vec2 anchoredPosition, glm::vec2 size, bool title = false);
    // A chunky button (darker bottom edge, bold label) that squashes when pressed and clicks
    // on release, also at time scale 0.
    static ZelButton& CreateButton(std::string name, eng::Transform& parent, std::string text,
                                   glm::vec2 anchoredPosition, glm::vec2 size, const glm::vec4& color);
    // A button whose click toggles it; the selected state has a bright outline.
    static ToggleButton& CreateToggle(std::string name, eng::Transform& parent, std::string text,
                                      glm::vec2 anchoredPosition, glm::vec2 size);
    // A unit-type toggle: the unit's icon above its name.
    static SpawnUnitButton& CreateSpawnUnitButton(std::string name, eng::Transform& parent,
                                                  glm::vec2 anchoredPosition, glm::vec2 size);
    // A coin counter: a coin icon and the balance, counting up when coins arrive.
    static MoneyTween& CreateMoneyCounter(std::string name, eng::Transform& parent,
                                          glm::vec2 anchoredPosition);
    // A coin shower flying to `moneyIcon`, its coins appearing at `spawnAt` and scattering
    // within `scatterSize` around it.
    static MoneyClaimFx& CreateCoinShower(std::string name, eng::Transform& parent, eng::Transform& moneyIcon,
                                          glm::vec2 spawnAt, glm::vec2 scatterSize);
    // The popups' in and out animation on `root`: its child "Window" scales up from 0.6 with a
    // little overshoot and back down; set as `panel`'s animator.
    static PanelAnim& AddPopupAnim(eng::GameObject& root, UIPanel& panel);
    // The look of a demo panel of `id` on `root` (a full screen for screens, a window over a
    // shade for popups) with a close button, and its DemoPanel.
    static DemoPanel& BuildDemoPanel(eng::GameObject& root, UiPanelType id);
};
