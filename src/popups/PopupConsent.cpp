/*
 * Shows the consent title and handles the first answer: Show opens the panel and hands the
 * callback to OnAppear, which arms _waiting for OnConsentUpdate.
 */
#include "popups/PopupConsent.h"

#include <utility>

#include "engine/ui/Label.h"
#include "game/GameManager.h"

std::string PopupConsent::TitleText(const std::string& gameName) {
    return "Thanks for playing\n\"" + gameName + "\"";
}

PopupConsent* PopupConsent::Show(std::function<void()> onConsentUpdated) {
    PopupConsent* popup = Open();
    if (popup) popup->OnAppear(std::move(onConsentUpdated));
    return popup;
}

void PopupConsent::OnAppear(std::function<void()> onConsentUpdated) {
    // An appearance already in effect keeps its callback; the new one is dropped.
    if (isInited) return;
    UIPanel::OnAppear();
    _onConsentUpdated = std::move(onConsentUpdated);
    _waiting = true;
    const GameManager* gm = Gm();
    if (eng::Label* label = title.Get()) label->text = TitleText(gm ? gm->gameSetting.gameName : "");
}

void PopupConsent::OnConsentUpdate(bool /*agree*/) {
    if (!_waiting) return;
    // Cleared before the callback runs, so an answer arriving from inside it is ignored.
    _waiting = false;
    if (GameManager* gm = Gm()) gm->data.user.isConsentUpdated = true;
    // Taken first: the callback may open this popup again with a new one.
    std::function<void()> callback = std::exchange(_onConsentUpdated, nullptr);
    if (callback) callback();
    Close();
}
