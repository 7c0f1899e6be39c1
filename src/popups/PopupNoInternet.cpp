/*
 * Runs the common appear step, then arms the timed close through SelfClosing.
 */
#include "popups/PopupNoInternet.h"

#include "popups/SelfClosing.h"

void PopupNoInternet::OnAppear() {
    UIPanel::OnAppear();
    SelfClosing::CloseAfter(*this, _closing, kShowSeconds);
}
