#pragma once
// The settings popup: switches for sound effects and vibration. Each switch changes the
// player's settings, saves the whole player record at once (it is on disk before the
// switch's click has finished sounding, so a kill right after the tap keeps it) and
// announces OnUpdateSetting, so the audio player and the haptics follow immediately.
// The close button and a tap on the dimmed background both close it.
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"
#include "ui/ConcretePanel.h"

namespace eng {
class GameObject;
}
class ZelButton;

class PopupSetting : public ConcretePanel<PopupSetting, UiPanelType::PopupSetting> {
public:
    // Set in the template. The switches' clicks run SwitchSound and SwitchVibrate.
    eng::Ref<ZelButton> btnSound;
    eng::Ref<ZelButton> btnVibrate;
    // The button over the dimmed background, and the close button; both close the popup.
    eng::Ref<ZelButton> closeBg;
    eng::Ref<ZelButton> closeButton;
    // What each switch shows in its on and off state.
    eng::Ref<eng::GameObject> soundOn;
    eng::Ref<eng::GameObject> soundOff;
    eng::Ref<eng::GameObject> vibrateOn;
    eng::Ref<eng::GameObject> vibrateOff;

    // The common appear step (unless isInited), then the switches show the settings.
    void OnAppear() override;

    // Sound effects on (volume 1) from any volume of 0, else off (0); the music is untouched.
    // Saved and announced at once, then the button sound plays.
    void SwitchSound();
    // Vibration inverted; switching it on gives one rigid impact. Saved and announced.
    void SwitchVibrate();

protected:
    // The close button and the background close the popup while it is shown.
    void RegisterEvent() override;
    void UnregisterEvent() override;

private:
    void ShowSwitches();
    // Saves the record and tells the listeners of OnUpdateSetting.
    static void Apply();

    eng::UiEvent<>::Id _closeBgListener = 0;
    eng::UiEvent<>::Id _closeButtonListener = 0;
};
