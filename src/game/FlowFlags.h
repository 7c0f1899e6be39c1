#pragma once
// What the game remembers about the player's way through it that the player record has no
// field for: whether the tutorial was closed once, and how many battles were played to their
// result. One small JSON object under the preference store's key "Flow"
// ({"tutorialSeen":false,"finishedBattles":0}), beside the record and never inside it.
//
// Reading starts from fresh flags: members found overwrite them, unknown members are ignored,
// a negative count reads as 0. A text that is not such an object is kept under "Flow.corrupt",
// reported, and the flags start fresh. Every change is saved at once (Mark*).
//
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class PreferenceStore;
}

struct FlowFlags {
    static constexpr const char* kKey = "Flow";
    static constexpr const char* kAsideKey = "Flow.corrupt";

    // The player closed the tutorial popup once.
    bool tutorialSeen = false;
    // Battles that reached their result, counted over every run.
    int finishedBattles = 0;

    // The flags stored in `store` (the shared store by default); fresh ones when none are.
    static FlowFlags Load();
    static FlowFlags Load(eng::PreferenceStore& store);
    // Writes the flags to `store` and flushes it to disk.
    void Save() const;
    void Save(eng::PreferenceStore& store) const;

    // Read, change and save in one step, on the shared store.
    static void MarkTutorialSeen();
    // The new count.
    static int CountFinishedBattle();

    static std::string ToJson(const FlowFlags& flags);
    // The flags of a stored text, or none (with the reason in `error`).
    static std::optional<FlowFlags> FromJson(std::string_view text, std::string& error);
};
