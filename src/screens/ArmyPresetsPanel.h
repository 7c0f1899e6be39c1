#pragma once
// The arrange-team screen's list of kept armies: the field is saved under the name in the
// name field; each army of the list shows a small top-down picture of both teams, its name
// and its numbers, with LOAD (the field is cleared and the army laid down, what could not be
// placed said in the status line), RENAME (its name goes into the name field, the save
// control renames it) and DELETE (a second tap confirms). Ready-made armies can only be
// loaded. The list is read again from the store each time the panel opens.
#include <optional>
#include <string>
#include <vector>

#include "battle/ArmyPreset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Label;
class RectTransform;
class Template;
class Transform;
} // namespace eng
class TextField;
class ZelButton;

class ArmyPresetsPanel : public eng::Behaviour {
public:
    // Set in the template.
    // Copied once per army; its parts are found by name ("Preview", "Name", "Counts",
    // "Load", "Rename", "Delete", "Tag").
    const eng::Template* rowTemplate = nullptr;
    eng::Ref<eng::Transform> rowContainer;
    eng::Ref<TextField> nameField;
    eng::Ref<ZelButton> saveButton;
    eng::Ref<eng::Label> saveLabel;
    eng::Ref<eng::Label> statusLabel;

    // Where armies are kept: the data folder's (see ArmyPresetStore::Default) unless set.
    std::optional<ArmyPresetStore> store;

    // Reads the list and shows the panel.
    void Open();
    void Close();
    bool IsOpen() const;

    // Bound to the save control: saves the field under the name field's name as a new army,
    // or, while renaming, renames that army.
    void Save();
    void Load(size_t index);
    void StartRename(size_t index);
    // A first call arms the row's DELETE, a second deletes.
    void Delete(size_t index);

    const std::vector<ArmyPreset>& Armies() const { return _armies; }
    std::string Status() const;

private:
    // The store, resolved on first use (a run that never opens the list never touches the
    // data folder).
    const ArmyPresetStore& Store();
    void Rebuild();
    void SetStatus(const std::string& text);
    void BuildPreview(eng::RectTransform& preview, const ArmyPreset& army);
    void ResetNameField();
    // Lays `army` down at the next frame if the field has been cleared `clears` times then.
    eng::Routine LayDown(ArmyPreset army, int clears);

    std::vector<ArmyPreset> _armies;
    // The army being renamed, or -1.
    int _renaming = -1;
    int _armedDelete = -1;
};
