#pragma once
// The game's popups in the interface gallery: the gallery's MORE button opens them one after
// another, each with a demonstration record, over the gallery on the real panel manager.
// Build sets up what they need in the gallery's world (the event hub, the configuration, a
// game manager that stays in the scene, with its record in a throwaway store of the temp
// folder, and the interface with every panel template).
//
// A popup joins the gallery with one entry in the table of GalleryPopups.cpp.
#include <string>

class GalleryPopups {
public:
    static void Build();
    // Closes the popup shown and opens the next one of the table.
    static void ShowNext();
    // Closes the popup shown and opens the one of the table named `name` (a panel's name, as
    // "PopupLuckyWheel"); the next MORE goes on after it. False for a name not in the table.
    static bool Show(const std::string& name);
    // The names of the table, in MORE's order, comma separated.
    static std::string Names();
};
