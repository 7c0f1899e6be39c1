#pragma once
// The consent popup of the first launch: a thank-you title with the game's name and two
// answers. Either answer records that the player answered (UserData::isConsentUpdated, saved
// with the record at the next log-out save), runs the caller's callback once and closes the
// popup; which answer was given is not kept. The back action does not close it: it waits for
// an answer.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Label;
}

class PopupConsent : public ConcretePanel<PopupConsent, UiPanelType::PopupConsent> {
public:
    // Set in the template.
    eng::Ref<eng::Label> title;

    // The title: "Thanks for playing", a line break, and `gameName` in double quotation marks.
    static std::string TitleText(const std::string& gameName);

    // Opens the popup; `onConsentUpdated` runs once the player has answered.
    static PopupConsent* Show(std::function<void()> onConsentUpdated);
    // The common appear step, the callback and the title (unless isInited).
    void OnAppear(std::function<void()> onConsentUpdated);
    using UIPanel::OnAppear;

    // Run by the answer buttons.
    void OnConsentUpdate(bool agree);

    // Waits for an answer.
    void OnBack() override {}

private:
    std::function<void()> _onConsentUpdated;
    // Set from the appearance until the first answer, so a second tap answers nothing.
    bool _waiting = false;
};
