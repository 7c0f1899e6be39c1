#pragma once
// The templates of the settings popup and the small popups, as a designer would author them
// (portrait 1080 x 1920 reference, look.md): a rounded deep-navy window over a dimmed screen,
// scaling in with a little overshoot and out again, white bold text, chunky buttons.
//
//   PopupSetting        SOUND and VIBRATION switches (on: green track, knob right), a close
//                       cross; a tap on the dimmed background closes it too
//   PopupRate           five stars, LATER and RATE
//   PopupConsent        the thank-you title, a line on what the game keeps, DECLINE and ACCEPT
//   PopupNotification   a message card near the top; it takes no touches, so play goes on
//   PopupNoInternet     a "no internet" card, likewise
//   PopupInterAdsNotif  "Ads in 3s" over a draining bar
//   PopupTutorial       five illustrated lines on how to play, and GOT IT
//   PopupQuit           "Quit the game?" with NO and YES
//
// Each is registered under its identifier's name (eng::TemplateRegistry), with the
// identifier as the template's data.
class PopupTemplates {
public:
    // Registers every template above (again: replaces them).
    static void Register();
};
