#pragma once
// The chest room's entry button: the number of keys held as three key pips, lit (a gold
// rim and a slow pulse) once the three keys are there. A tap opens the room with three
// keys; below that the button gives a little shake and the room stays shut.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class GameObject;
class Image;
} // namespace eng
class ZelButton;

class ChestRoomButton : public ZelBehaviour {
public:
    // Set in the template.
    eng::Ref<ZelButton> button;
    // The button's face, whose rim lights up.
    eng::Ref<eng::Image> face;
    // One pip per key, lit while the key is held.
    std::vector<eng::Ref<eng::Image>> keyPips;
    // The attention dot, shown while the room can be opened (optional).
    eng::Ref<eng::GameObject> notif;

    // Bound to the button: opens the chest room, or shakes. Returns whether the room opened.
    bool Open();

    // The key count shown now.
    int ShownKeys() const { return _shownKeys; }
    bool Lit() const { return _lit; }

public: // engine hooks
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh(bool force);

    int _shownKeys = -1;
    bool _lit = false;
    // The face's own rim, put back when the room is no longer ready.
    bool _rimKept = false;
    float _rimWidth = 0;
    glm::vec4 _rimColor{0.0f};
};
