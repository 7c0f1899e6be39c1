/*
 * The switches edit the setting in the game manager's data directly, and the popup keeps no copy
 * of its own. Each change then redraws the switches and goes through Apply, which saves before it
 * announces, so listeners react to a value already handed to the save. The two closing buttons are
 * wired in code, and their listener ids are kept so that they can be removed again.
 */
#include "popups/PopupSetting.h"

#include "engine/core/GameObject.h"
#include "foundation/EventGlobalManager.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "ui/AudioAssistant.h"
#include "ui/ZelButton.h"
#include "ui/ZelVibrate.h"

namespace {
void SetShown(const eng::Ref<eng::GameObject>& object, bool shown) {
    if (eng::GameObject* o = object.Get()) o->SetActive(shown);
}
} // namespace

void PopupSetting::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    ShowSwitches();
}

void PopupSetting::ShowSwitches() {
    const GameManager* gm = Gm();
    if (!gm) return;
    const SettingData& setting = gm->data.setting;
    SetShown(vibrateOn, setting.haptic);
    SetShown(vibrateOff, !setting.haptic);
    SetShown(soundOn, setting.soundVolume > 0);
    // Written as the exact negation of the line above, so one and only one of the two sound
    // objects is asked to show, whatever the volume holds.
    SetShown(soundOff, !(setting.soundVolume > 0));
}

void PopupSetting::Apply() {
    Database::SaveData();
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnUpdateSetting.Dispatch();
}

void PopupSetting::SwitchSound() {
    if (GameManager* gm = Gm()) {
        float& volume = gm->data.setting.soundVolume;
        // The earlier level is not remembered: a volume of 0.4 goes to 0, and the next tap brings
        // it to 1.
        volume = volume > 0 ? 0.0f : 1.0f;
        ShowSwitches();
        Apply();
    }
    AudioAssistant::Shot(TypeSound::Button);
}

void PopupSetting::SwitchVibrate() {
    if (GameManager* gm = Gm()) {
        // Inverted before the haptic call, so that call already sees the new setting.
        gm->data.setting.haptic = !gm->data.setting.haptic;
        // Plays only when vibration is now on.
        ZelVibrate::Haptic(ZelHapticTypes::RigidImpact);
        ShowSwitches();
        Apply();
    }
    AudioAssistant::Shot(TypeSound::Button);
}

void PopupSetting::RegisterEvent() {
    // Removing the old listeners first keeps a repeated registration from adding a second one to
    // each button and losing the first one's id.
    UnregisterEvent();
    // The listener holds a Ref instead of a raw this, so a click that comes after the popup is
    // gone finds nothing to close.
    eng::Ref<PopupSetting> self(this);
    auto close = [self] {
        if (PopupSetting* popup = self.Get()) popup->Close();
    };
    if (ZelButton* button = closeBg.Get()) _closeBgListener = button->onClick.AddListener(close);
    if (ZelButton* button = closeButton.Get()) _closeButtonListener = button->onClick.AddListener(close);
}

void PopupSetting::UnregisterEvent() {
    if (ZelButton* button = closeBg.Get(); button && _closeBgListener)
        button->onClick.RemoveListener(_closeBgListener);
    if (ZelButton* button = closeButton.Get(); button && _closeButtonListener)
        button->onClick.RemoveListener(_closeButtonListener);
    // An id of 0 means no listener, so calling this twice, or before any registration, removes
    // nothing.
    _closeBgListener = _closeButtonListener = 0;
}
