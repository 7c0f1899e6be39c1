/*
 * Show opens the popup and passes the message and duration to the two-argument OnAppear, which
 * fills the label and restarts the timed close.
 */
#include "popups/PopupNotification.h"

#include "engine/ui/Label.h"
#include "popups/SelfClosing.h"

PopupNotification* PopupNotification::Show(const std::string& message, float duration) {
    PopupNotification* popup = Open();
    // Open can yield null, and Show then returns null too, so callers must check the result.
    if (popup) popup->OnAppear(message, duration);
    return popup;
}

void PopupNotification::OnAppear(const std::string& message, float duration) {
    UIPanel::OnAppear();
    if (eng::Label* label = txtMessage.Get()) label->text = message;
    SelfClosing::CloseAfter(*this, _closing, duration);
}
