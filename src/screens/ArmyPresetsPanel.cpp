/*
 * Runs the list of kept armies: it reads them from the store, builds one row per army and routes
 * the row buttons back to the panel by index. Those indices refer to the current contents of
 * _armies, so after a save, rename or delete the list is read again and the rows are rebuilt
 * together. Loading is split over two frames: Load clears the field and LayDown places the army on
 * the next one. Outcomes are reported through the status line.
 */
#include "screens/ArmyPresetsPanel.h"

#include <algorithm>

#include "battle/UnitController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/UnitUnlocks.h"
#include "screens/ArrangeTeamScreen.h"
#include "ui/TextField.h"
#include "ui/ZelButton.h"

namespace {
constexpr glm::vec4 kBlue{0x2F / 255.0f, 0x7D / 255.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1.0f};
// The part of the field a preview shows: x across, z up the picture (blue at the bottom, as
// the camera sees it).
constexpr float kHalfWidth = 10.0f, kHalfDepth = 14.0f;

// Finds a named part of a row and its component, or null if either is absent, so a row template
// may leave parts out.
template <class T>
T* Part(eng::Transform& row, const char* name) {
    eng::Transform* t = row.Find(name);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}
} // namespace

const ArmyPresetStore& ArmyPresetsPanel::Store() {
    if (!store) store = ArmyPresetStore::Default();
    return *store;
}

bool ArmyPresetsPanel::IsOpen() const { return GetGameObject().IsActiveSelf(); }

// Drops a rename or an armed delete left from the last visit before the list is read, because
// their indices belong to the old list.
void ArmyPresetsPanel::Open() {
    GetGameObject().SetActive(true);
    _renaming = -1;
    _armedDelete = -1;
    ResetNameField();
    std::vector<std::string> problems;
    _armies = Store().List(&problems);
    Rebuild();
    SetStatus(problems.empty()
                  ? ""
                  : std::to_string(problems.size()) + " army file(s) could not be read; kept aside");
}

void ArmyPresetsPanel::Close() {
    if (TextField* field = nameField.Get()) field->Blur();
    GetGameObject().SetActive(false);
}

std::string ArmyPresetsPanel::Status() const {
    const eng::Label* l = statusLabel.Get();
    return l ? l->text : std::string();
}

void ArmyPresetsPanel::SetStatus(const std::string& text) {
    if (eng::Label* l = statusLabel.Get()) l->text = text;
}

// Ends the look of a rename: the field offers the store's next free-standing name and the button
// saves again. It leaves _renaming alone, so callers reset that themselves.
void ArmyPresetsPanel::ResetNameField() {
    if (TextField* field = nameField.Get()) {
        field->SetText(Store().NextName());
        field->Blur();
    }
    if (eng::Label* l = saveLabel.Get()) l->text = "SAVE FIELD";
}

// An empty cleaned name returns before anything changes, so a rename in progress stays in
// progress. Past that point the rename ends whether or not the store accepted it, and the list is
// read again to show what the store really holds.
void ArmyPresetsPanel::Save() {
    const std::string name = ArmyPreset::CleanName(nameField ? nameField->Text() : std::string());
    if (name.empty()) return SetStatus("TYPE A NAME FIRST");
    if (_renaming >= 0 && static_cast<size_t>(_renaming) < _armies.size()) {
        const std::string failure = Store().Rename(_armies[static_cast<size_t>(_renaming)], name);
        SetStatus(failure.empty() ? "RENAMED TO " + name : "COULD NOT RENAME: " + failure);
        _renaming = -1;
    } else {
        const UnitController* controller = UnitController::Instance();
        // Tested only when saving a new army; a rename works with an empty field.
        if (!controller || controller->PlacementOrder().empty())
            return SetStatus("PLACE SOME FIGHTERS FIRST");
        ArmyPreset army = ArmyPreset::Capture(*controller, name);
        const std::string failure = Store().Save(army);
        SetStatus(failure.empty() ? "SAVED " + name : "COULD NOT SAVE: " + failure);
    }
    _armies = Store().List();
    ResetNameField();
    Rebuild();
}

void ArmyPresetsPanel::StartRename(size_t index) {
    if (index >= _armies.size() || _armies[index].readyMade) return;
    _renaming = static_cast<int>(index);
    if (TextField* field = nameField.Get()) {
        field->SetText(_armies[index].name);
        field->Focus();
    }
    if (eng::Label* l = saveLabel.Get()) l->text = "RENAME";
    SetStatus("TYPE THE NEW NAME, THEN RENAME");
}

// The first call stores the index and rebuilds the rows so that this one reads SURE?; a second
// call with the same index deletes. Calling it for row 2 while row 1 is armed moves the arming to
// row 2 and deletes nothing.
void ArmyPresetsPanel::Delete(size_t index) {
    if (index >= _armies.size() || _armies[index].readyMade) return;
    if (_armedDelete != static_cast<int>(index)) {
        _armedDelete = static_cast<int>(index);
        Rebuild();
        return SetStatus("TAP SURE? TO DELETE " + _armies[index].name);
    }
    const std::string name = _armies[index].name;
    const std::string failure = Store().Delete(_armies[index]);
    SetStatus(failure.empty() ? "DELETED " + name : "COULD NOT DELETE: " + failure);
    _armedDelete = -1;
    // A delete shifts the indices behind it, so a pending rename is dropped rather than left
    // pointing at another army.
    _renaming = -1;
    _armies = Store().List();
    ResetNameField();
    Rebuild();
}

void ArmyPresetsPanel::Load(size_t index) {
    if (index >= _armies.size()) return;
    UnitController* controller = UnitController::Instance();
    if (!controller) return;
    // Cleared before FieldClears is read, so the count handed to LayDown includes this clear. If
    // it goes from 4 to 5 here, LayDown expects 5; a count read earlier would make it give up
    // every time.
    controller->RemoveAllUnit();
    // The cleared fighters leave at the end of this frame; the army stands at the next, unless
    // the field is cleared again first (CLEAR, another LOAD, a battle's start): then this
    // army is no longer wanted.
    StartRoutine(LayDown(_armies[index], controller->FieldClears()));
}

// Takes the army by value because the routine outlives the caller: _armies may be replaced before
// the next frame, and a reference into it would dangle.
eng::Routine ArmyPresetsPanel::LayDown(ArmyPreset army, int clears) {
    co_await eng::NextFrame{};
    // Controller and configuration are looked up after the wait, since either may have gone during
    // it.
    UnitController* controller = UnitController::Instance();
    const ConfigManager* config = ConfigManager::Instance();
    if (!controller || !config || controller->FieldClears() != clears) co_return;
    std::vector<std::string> skipped;
    const UnitUnlocks& unlocks = ArrangeTeamScreen::Unlocks();
    // Types the player has not unlocked are judged by the lambda, and what Apply leaves out comes
    // back in skipped, one status line per entry.
    const int placed = army.Apply(
        *controller, config->gameCfg.unitConfigGroup,
        [&unlocks](const UnitConfig& type) { return unlocks.IsUnlocked(type); }, skipped);
    std::string status = "LOADED " + army.name + " (" + std::to_string(placed) + ")";
    for (const std::string& s : skipped) status += "\nSKIPPED " + s;
    SetStatus(status);
}

void ArmyPresetsPanel::BuildPreview(eng::RectTransform& preview, const ArmyPreset& army) {
    eng::Transform& t = preview.GetTransform();
    const glm::vec2 size = preview.sizeDelta;
    for (const BattlePlacement& p : army.placements) {
        // Maps field x and z to an offset inside the picture. With a width of 100, x = 5 gives
        // 5/10 * (50 - 6) = 22. Positions beyond the range are clamped to 44, where a dot 10 wide
        // ends at 49 and stays inside the edge.
        const glm::vec2 at(std::clamp(p.position.x / kHalfWidth, -1.0f, 1.0f) * (size.x / 2 - 6),
                           std::clamp(p.position.z / kHalfDepth, -1.0f, 1.0f) * (size.y / 2 - 6));
        eng::Image& dot = eng::UiBuilder::CreateImage(
            "Dot", t, at, {10, 10}, p.side == UnitSide::Blue ? kBlue : kRed, eng::Sprite::CircleShape());
        // Lets touches pass through the dots to what lies beneath.
        dot.raycastTarget = false;
    }
}

void ArmyPresetsPanel::Rebuild() {
    eng::Transform* container = rowContainer.Get();
    if (!container || !rowTemplate) return;
    // Old rows are hidden before they are destroyed, so they cannot show beside the new ones if
    // their removal takes effect later.
    for (int i = 0; i < container->ChildCount(); ++i)
        container->GetChild(i)->GetGameObject().SetActive(false);
    Utils::DestroyChildren(*container);
    // The listeners hold a Ref and test it on each click, so a click after the panel is gone does
    // nothing.
    eng::Ref<ArmyPresetsPanel> self(this);
    for (size_t i = 0; i < _armies.size(); ++i) {
        const ArmyPreset& army = _armies[i];
        eng::Transform& row = rowTemplate->Instantiate(container).GetTransform();
        if (eng::Label* name = Part<eng::Label>(row, "Name")) name->text = army.name;
        if (eng::Label* counts = Part<eng::Label>(row, "Counts"))
            counts->text = "<color=#5A9BFF>" + std::to_string(army.Count(UnitSide::Blue)) +
                           "</color>  VS  <color=#FF6060>" + std::to_string(army.Count(UnitSide::Red)) +
                           "</color>";
        if (eng::Transform* preview = row.Find("Preview"))
            if (auto* rect = preview->GetGameObject().GetComponent<eng::RectTransform>())
                BuildPreview(*rect, army);
        if (eng::Transform* tag = row.Find("Tag")) tag->GetGameObject().SetActive(army.readyMade);
        // Ties a row button to a panel method with the row's index. Ready-made armies keep only
        // Load; their other buttons are hidden, and StartRename and Delete refuse such armies as
        // well.
        auto bind = [&](const char* name, auto action) {
            ZelButton* button = Part<ZelButton>(row, name);
            if (!button) return;
            if (army.readyMade && std::string(name) != "Load") {
                button->GetGameObject().SetActive(false);
                return;
            }
            button->onClick.AddListener([self, i, action] {
                if (ArmyPresetsPanel* p = self.Get()) (p->*action)(i);
            });
        };
        bind("Load", &ArmyPresetsPanel::Load);
        bind("Rename", &ArmyPresetsPanel::StartRename);
        bind("Delete", &ArmyPresetsPanel::Delete);
        // The armed state lives in the panel, not in the row, so it has to be written onto the
        // fresh copy at each rebuild.
        if (_armedDelete == static_cast<int>(i))
            if (eng::Transform* label = row.Find("Delete/Label"))
                if (auto* l = label->GetGameObject().GetComponent<eng::Label>()) l->text = "SURE?";
    }
}
