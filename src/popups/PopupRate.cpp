/*
 * Keeps a star choice as a zero-based index and acts on it when the player confirms. OnClickRate
 * changes the index and SetStar redraws the row from it. OnConfirmRate sends only the top choice
 * towards the store, through a chain that checks the package name, builds the address and opens
 * it. A failure anywhere in that chain returns false and leads to the thank-you notification
 * instead.
 */
#include "popups/PopupRate.h"

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "popups/PopupNotification.h"
#include "ui/ZelVibrate.h"

namespace {
// Compares plain ASCII ranges, so the result depends neither on the locale nor on whether char is
// signed.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

void PopupRate::OnAppear() {
    // While isInited is set, the stars keep the player's last choice instead of all lighting up
    // again.
    if (isInited) return;
    UIPanel::OnAppear();
    _starCount = kStarCount - 1;
    SetStar();
}

void PopupRate::SetStar() {
    for (int i = 0; i < kStarCount; ++i)
        if (eng::Image* star = imgStar[i].Get()) {
            // Look 0 is lit and 1 is unlit. With _starCount at 2, stars 0 to 2 are lit and stars 3
            // and 4 are not.
            const int look = i <= _starCount ? 0 : 1;
            star->sprite = sprStar[look];
            star->color = colStar[look];
        }
}

void PopupRate::OnClickRate(int index) {
    if (index < 0 || index >= kStarCount) return;
    ZelVibrate::Haptic(ZelHapticTypes::SoftImpact);
    _starCount = index;
    SetStar();
}

void PopupRate::OnConfirmRate() {
    Close();
    // A rating that could not reach the store is thanked here instead.
    if (_starCount <= 3 || !OpenStorePage()) PopupNotification::Show(kThanks, kThanksSeconds);
    if (GameManager* gm = Gm()) {
        gm->data.user.rated = true;
        Database::SaveData();
    }
}

void PopupRate::OnCancelRate() { Close(); }

bool PopupRate::OpenStorePage() const {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    const std::optional<std::string> address = StoreAddress(gm->gameSetting.packageName);
    // Without an address the opener is never called, and the false result makes OnConfirmRate show
    // the thanks.
    return address && eng::UrlOpener::Open(*address);
}

// Walks the name one dot at a time. "com.example.game" passes with three parts, "game" fails with
// one, and "com..game" fails on its empty middle part.
bool PopupRate::IsValidPackageName(std::string_view packageName) {
    int parts = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = packageName.find('.', start);
        const std::string_view part =
            packageName.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // The empty test must come first, because front() on an empty view is undefined. It also
        // refuses a trailing dot: start then equals the length, which substr accepts, giving an
        // empty part.
        if (part.empty() || !IsAsciiLetter(part.front())) return false;
        for (char c : part)
            if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_') return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts >= 2;
}

std::string PopupRate::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // Made unsigned first, since a negative char would give a negative index into kHex. A
            // slash, 0x2F, becomes %2F: the high four bits pick the 2 and the low four the F.
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> PopupRate::StoreAddress(std::string_view packageName) {
    if (!IsValidPackageName(packageName)) {
        // Quoted after encoding, so a control character cannot break the log line.
        eng::Log::Warning("rate: the package name '" + PercentEncode(packageName) +
                          "' is not a reverse-domain identifier; the store page is not opened");
        return std::nullopt;
    }
    return std::string(kStorePage) + "?id=" + PercentEncode(packageName);
}
