#pragma once
// The build's name, store identifier and version numbers.
#include <string>

struct ZelGameSetting {
    // The consent popup's title.
    std::string gameName = "Prototype";
    // The store identifier, the query key `id` of the rate popup's store link.
    std::string packageName = "com.zel.battlesandbox";
    std::string gameVersion = "1.0";
    int bundleVersion = 1;
    int buildVersion = 0;
};
