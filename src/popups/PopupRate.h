#pragma once
// The rating popup: five stars, all lit when it opens; a tap on a star lights it and the ones
// before it, with a soft haptic. Confirming closes it, sends a five-star rating to the app's
// store page (the system's browser or store app) and thanks any other rating with a short
// notification; either way the player counts as rated, saved at once. Cancelling records
// nothing.
//
// The store page is addressed by the build's package name, which must be a reverse-domain
// identifier (StoreAddress); any other name is refused with a log line and nothing is opened.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "ui/ConcretePanel.h"

namespace eng {
class Image;
}

class PopupRate : public ConcretePanel<PopupRate, UiPanelType::PopupRate> {
public:
    static constexpr int kStarCount = 5;
    // The store's app-details page; the query key id takes the package name.
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details";
    static constexpr const char* kThanks = "Thank you for your feedback!";
    static constexpr float kThanksSeconds = 3.0f;

    // Set in the template: the star images left to right, and the lit (0) and unlit (1) looks.
    std::array<eng::Ref<eng::Image>, kStarCount> imgStar;
    std::array<eng::Sprite, 2> sprStar;
    // The star images' colours in the same two states.
    std::array<glm::vec4, 2> colStar{glm::vec4(1.0f), glm::vec4(1.0f)};

    // The common appear step, then every star lit (unless isInited).
    void OnAppear() override;
    // Run by star `index` (0 to 4): a soft haptic, and the stars up to it lit. Other values
    // are ignored.
    void OnClickRate(int index);
    // Closes the popup, opens the store page for five stars or thanks the player otherwise,
    // and records the rating at once.
    void OnConfirmRate();
    // Closes the popup; nothing is recorded.
    void OnCancelRate();

    // The index of the highest lit star.
    int StarCount() const { return _starCount; }

    // Whether `packageName` is a reverse-domain identifier: two or more dot-separated parts,
    // each an ASCII letter followed by ASCII letters, digits or underscores.
    static bool IsValidPackageName(std::string_view packageName);
    // `text` with every byte but the unreserved ones (letters, digits, - . _ ~) as %XX.
    static std::string PercentEncode(std::string_view text);
    // The store page of `packageName`, or none (with a log line) for a name that is not valid.
    static std::optional<std::string> StoreAddress(std::string_view packageName);

private:
    void SetStar();
    // Opens the store page of the build's package; false when nothing was opened.
    bool OpenStorePage() const;

    int _starCount = kStarCount - 1;
};
