/*
 * Builds the kept-armies panel, its entry button and the template for one list row. Register
 * stores BuildRow under kRow; Create fetches it with Find for the panel, so Register has to run
 * first. Create places the button and the panel side by side under the given screen, hands the
 * panel its field, labels and row container, and connects the clicks to Open, Save and Close. The
 * panel is returned inactive for the screen to keep.
 */
#include "content/ArmyPresetsTemplate.h"

#include "content/PanelTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "screens/ArmyPresetsPanel.h"
#include "ui/TextField.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

// Offsets in the window run from its centre, so its edges are at y 820 and -820. Downwards:
// heading 790 to 690, name field and save button 625 to 495, status 490 to 390, list 370 to -570,
// close button -650 to -790.
constexpr glm::vec2 kWindow{1000, 1640};
constexpr glm::vec2 kRowSize{900, 236};
constexpr glm::vec2 kListSize{940, 940};

// The three 190-wide buttons at x -100, 100 and 300 span -195 to 395, the same as the 590-wide
// name and counts above them. Both texts are built empty and are filled in per copy.
void BuildRow(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.sizeDelta = kRowSize; });
    eng::Transform& t = root.GetTransform();
    eng::Image& bg = eng::UiBuilder::CreateImage("Background", t, {0, 0}, kRowSize, glm::vec4(1, 1, 1, 0.07f),
                                                 eng::Sprite::Rounded(24));
    bg.raycastTarget = false;
    // Left: the picture; right of it, the name over the numbers over the controls.
    eng::Image& preview = eng::UiBuilder::CreateImage("Preview", t, {-330, 0}, {210, 200},
                                                      ScreenParts::Hex(0x4E9A45), eng::Sprite::Rounded(14));
    preview.raycastTarget = false;
    eng::Label& name = PanelTemplates::CreateText("Name", t, "", 44, {100, 80}, {590, 56});
    name.raycastTarget = false;
    name.alignment = eng::TextAnchor::MiddleLeft;
    // With wrapping off, a long name shrinks from 44 towards 26 on its one line instead of running
    // into the counts below.
    name.autoSize = true;
    name.fontSizeMax = 44;
    name.fontSizeMin = 26;
    name.wrap = false;
    name.richText = false; // a player's name is shown as typed
    eng::Label& counts = PanelTemplates::CreateText("Counts", t, "", 36, {100, 32}, {590, 44});
    counts.raycastTarget = false;
    counts.alignment = eng::TextAnchor::MiddleLeft;
    PanelTemplates::CreateButton("Load", t, "LOAD", {-100, -48}, {190, 124}, Palette::primary);
    PanelTemplates::CreateButton("Rename", t, "RENAME", {100, -48}, {190, 124}, Palette::secondary);
    PanelTemplates::CreateButton("Delete", t, "DELETE", {300, -48}, {190, 124}, Palette::destructive);
    // Spans x 5 to 395, exactly RENAME and DELETE together, which it replaces on ready-made
    // armies. BuildRow makes both, so the code that fills a row has to show one or the other.
    eng::Image& tag =
        eng::UiBuilder::CreateImage("Tag", t, {200, -48}, {390, 70}, Palette::coin, eng::Sprite::Rounded(35));
    tag.raycastTarget = false;
    PanelTemplates::CreateText("Text", tag.GetTransform(), "READY-MADE", 34, {0, 0}, {360, 56})
        .raycastTarget = false;
}

} // namespace

void ArmyPresetsTemplate::Register() { eng::TemplateRegistry::Register(kRow, BuildRow); }

ArmyPresetsPanel& ArmyPresetsTemplate::Create(eng::Transform& screen) {
    // The entry button: three ranks of little fighters, blue before red.
    ZelButton& entry =
        PanelTemplates::CreateButton("Armies", screen, "", {0, 0}, {140, 170}, ScreenParts::Hex(0x3A4A78));
    ScreenParts::Pin(*eng::RectTransform::Of(entry.GetGameObject()), {1, 1}, {-86, -760});
    // Set after the pin, so that -86 reaches to the button's centre: 1080 - 86 = 994, and 70
    // either side gives x 924 to 1064, in line with home and help.
    eng::RectTransform::Of(entry.GetGameObject())->pivot = {0.5f, 0.5f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            eng::Image& dot = eng::UiBuilder::CreateImage(
                "Dot", entry.GetTransform(), {(col - 1) * 30.0f, 60 - row * 28.0f}, {20, 20},
                row == 0 ? ScreenParts::Hex(0xFF4040) : ScreenParts::Hex(0x2F7DFF),
                eng::Sprite::CircleShape());
            dot.raycastTarget = false;
        }
    eng::Label& caption =
        PanelTemplates::CreateText("Caption", entry.GetTransform(), "ARMIES", 32, {0, -52}, {130, 44});
    caption.raycastTarget = false;

    // The panel over the screen: a shade that takes every touch and the window.
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched("Armies Panel", screen);
    eng::Transform& t = rect.GetTransform();
    eng::Image& dim = eng::UiBuilder::CreateImage("Dim", t, {0, 0}, {0, 0}, Palette::dim);
    dim.GetRectTransform()->StretchToParent();
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", t, {0, -20}, kWindow);
    PanelTemplates::CreateText("Heading", window, "ARMIES", 76, {0, kWindow.y / 2 - 80}, {700, 100}, true)
        .raycastTarget = false;

    eng::Image& fieldBg = eng::UiBuilder::CreateImage("Name Field", window, {-170, 560}, {560, 130},
                                                      glm::vec4(0, 0, 0, 0.3f), eng::Sprite::Rounded(20));
    fieldBg.sprite.outlineWidth = 4;
    fieldBg.sprite.outlineColor = glm::vec4(1, 1, 1, 0.3f);
    eng::Label& fieldText =
        PanelTemplates::CreateText("Text", fieldBg.GetTransform(), "", 48, {0, 0}, {520, 110});
    fieldText.raycastTarget = false;
    fieldText.alignment = eng::TextAnchor::MiddleLeft;
    fieldText.wrap = false;
    fieldText.autoSize = true;
    fieldText.fontSizeMax = 48;
    fieldText.fontSizeMin = 28;
    TextField& field = fieldBg.GetGameObject().AddComponent<TextField>([&](TextField& f) {
        f.label = &fieldText;
        f.maxCharacters = ArmyPreset::kMaxNameLength;
        f.placeholder = "NAME";
    });
    ZelButton& save =
        PanelTemplates::CreateButton("Save", window, "SAVE FIELD", {300, 560}, {330, 130}, Palette::primary);
    // Relies on CreateButton naming its caption child "Label"; the result is used at once, so a
    // new name there has to be followed here.
    eng::Label* saveLabel = save.GetTransform().Find("Label")->GetGameObject().GetComponent<eng::Label>();

    eng::Label& status = PanelTemplates::CreateText("Status", window, "", 34, {0, 440}, {920, 100});
    status.raycastTarget = false;
    status.autoSize = true;
    status.fontSizeMax = 34;
    status.fontSizeMin = 20;
    status.color = Palette::coin;
    status.richText = false;

    // The list: a vertical scroll view of rows.
    eng::Image& list = eng::UiBuilder::CreateImage("List", window, {0, -100}, kListSize,
                                                   glm::vec4(0, 0, 0, 0.18f), eng::Sprite::Rounded(20));
    list.GetGameObject().AddComponent<eng::RectMask>();
    eng::RectTransform& content =
        eng::UiBuilder::CreateRect("Rows", list.GetTransform(), {0, 0}, {kRowSize.x, 0});
    // Held by its top edge, the column grows downwards as the fitter raises its height from 0.
    // Three rows take 3 * 236 + 2 * 16 = 740 and fit the 940-high list; four take 992 and scroll.
    ScreenParts::Pin(content, {0.5f, 1}, {0, -16});
    content.GetGameObject().AddComponent<eng::VerticalLayoutGroup>([](eng::VerticalLayoutGroup& g) {
        g.spacing = 16;
        g.childAlignment = eng::TextAnchor::UpperCenter;
    });
    content.GetGameObject().AddComponent<eng::ContentSizeFitter>(
        [](eng::ContentSizeFitter& f) { f.verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize; });
    // The list object is mask, viewport and drag surface in one. A row's background, picture and
    // texts take no touches, so a drag begun on them reaches the list's image behind.
    list.GetGameObject().AddComponent<eng::ScrollRect>([&](eng::ScrollRect& s) {
        s.content = &content;
        s.viewport = list.GetRectTransform();
        s.horizontal = false;
        s.vertical = true;
    });

    ZelButton& close = PanelTemplates::CreateButton("Close", window, "CLOSE", {0, -kWindow.y / 2 + 100},
                                                    {420, 140}, Palette::secondary);

    ArmyPresetsPanel& panel = rect.GetGameObject().AddComponent<ArmyPresetsPanel>([&](ArmyPresetsPanel& p) {
        p.rowTemplate = eng::TemplateRegistry::Find(kRow);
        p.rowContainer = &content.GetTransform();
        p.nameField = &field;
        p.saveButton = &save;
        p.saveLabel = saveLabel;
        p.statusLabel = &status;
    });
    // The click handlers outlive this function, so they copy a Ref and test it on each click; the
    // initialisers above can capture locals by reference because they are used within the call.
    eng::Ref<ArmyPresetsPanel> ref(&panel);
    save.onClick.AddListener([ref] {
        if (ArmyPresetsPanel* p = ref.Get()) p->Save();
    });
    close.onClick.AddListener([ref] {
        if (ArmyPresetsPanel* p = ref.Get()) p->Close();
    });
    entry.onClick.AddListener([ref] {
        if (ArmyPresetsPanel* p = ref.Get()) p->Open();
    });
    // The entry button is a child of the screen, not of this object, so it stays visible and can
    // open the panel again.
    rect.GetGameObject().SetActive(false);
    return panel;
}
