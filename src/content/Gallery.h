#pragma once
// The interface gallery, a developer tool (`battle-sandbox --gallery`): one portrait screen
// showing every widget of the interface toolkit in the game's look (rounded panels, chunky
// buttons, labels with colour markup, sliders, a scroll list of 30 rows, radial fills,
// layout groups) with a bottom bar that slides in when it opens.
#include "engine/app/AppOptions.h"

class Gallery {
public:
    // Builds the gallery's objects in the active scene of the current World.
    static void Build();
    // Runs the gallery in its own World with the interface renderer, as the command line asks.
    static int Run(const eng::AppOptions& options);
};
