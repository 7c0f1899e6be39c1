#pragma once
// The interface's panel templates, named as registered in eng::TemplateRegistry.
#include <string>
#include <vector>

struct UiConfig {
    // One template per panel identifier; the panel manager instantiates from them (a later
    // entry wins over an earlier one for the same identifier).
    std::vector<std::string> panelInstances;
    // Further templates kept with the asset; no part of the game reads them.
    std::string screenTemplate;
    std::string popupTemplate;
    std::string buttonTemplate;
};
