#pragma once
// The gameplay scene: the battlefield with the free camera's rig (CameraController on the
// battlefield's camera pivot), and the unit types' portraits for the interface. The
// arrange-team screen drives it once the scene has loaded.
namespace eng {
class Scene;
}
struct Battlefield;

class GameplayScene {
public:
    // The free camera's opening view: both spawn zones between the screens' top and bottom
    // controls on a portrait phone, and between its left and right columns of round buttons
    // (x 170 to 910 of 1080).
    static constexpr float kFreeCameraPitch = 60;
    static constexpr float kStartDistance = 52.5f;
    static constexpr float kPivotStartZ = -4;
    // Where the camera goes when the battle starts: closer, over the middle where the teams
    // meet, so a fighter is more than 25 x 40 pixels on a 720 x 1280 screen.
    static constexpr float kBattleDistance = 21;
    // Low enough that the top of the battle view shows the hills and some sky.
    static constexpr float kBattlePitch = 22;
    static constexpr float kBattlePivotZ = -1;
    // The free camera's limits: the pivot's ground rectangle and the follow distance.
    static constexpr float kPivotMinX = -20, kPivotMaxX = 20;
    static constexpr float kPivotMinZ = -24, kPivotMaxZ = 22;
    static constexpr float kMinCameraDistance = 12, kMaxCameraDistance = 60;

    // Installs the builder as the gameplay scene's (BootScenes).
    static void Install();
    static void Build(eng::Scene& scene);
    // Sets the free camera's opening view and adds its CameraController.
    static void AddCameraRig(const Battlefield& field);
};
