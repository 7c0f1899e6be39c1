/*
 * Both answers close the popup; QuitGame also asks the application to end.
 */
#include "popups/PopupQuit.h"

#include "engine/app/Application.h"

void PopupQuit::QuitGame() {
    Close();
    eng::Application::Quit();
}

void PopupQuit::Stay() { Close(); }
