#pragma once
// A world with the app-wide managers as the Splash scene holds them, for the tests of the
// game manager, the scene loader and the audio player: the player's store in a private
// folder, scenes 1 and 2 registered (empty unless a builder is given), and helpers to run
// frames of real time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/EventGlobalManager.h"
#include "game/GameTestSupport.h"

namespace gametest {

class ManagersRig {
public:
    static constexpr double frame = 1.0 / 60;

    ManagersRig() {
        eng::PreferenceStore::SetSharedFile(dir.Path() / eng::PreferenceStore::FileName);
        eng::SceneManager::RegisterScene(1, "Splash", [this](eng::Scene& s) {
            ++splashBuilds;
            if (splashBuilder) splashBuilder(s);
        });
        eng::SceneManager::RegisterScene(2, "Gameplay", [this](eng::Scene& s) {
            ++gameplayBuilds;
            if (gameplayBuilder) gameplayBuilder(s);
        });
        hub = &eng::GameObject::Create("EventGlobalManager").AddComponent<EventGlobalManager>();
    }
    ~ManagersRig() { eng::PreferenceStore::SetSharedFile({}); }
    ManagersRig(const ManagersRig&) = delete;
    ManagersRig& operator=(const ManagersRig&) = delete;

    // Runs frames of `seconds` each until `done` holds or `maxFrames` ran; returns the count.
    int RunUntil(const std::function<bool()>& done, int maxFrames = 600, double seconds = frame) {
        int frames = 0;
        while (frames < maxFrames && !done()) {
            world.Frame(seconds);
            ++frames;
        }
        return frames;
    }
    void Run(int frames, double seconds = frame) {
        for (int i = 0; i < frames; ++i) world.Frame(seconds);
    }

    // The stored player record text, or empty.
    std::string StoredRecord() const {
        return eng::PreferenceStore::Shared().GetString("GameData").value_or("");
    }
    // The stored record as written to disk (what a crash would leave).
    std::string RecordOnDisk() const {
        eng::PreferenceStore fromDisk(dir.Path() / eng::PreferenceStore::FileName);
        return fromDisk.GetString("GameData").value_or("");
    }

    TempDir dir;
    eng::World world;
    EventGlobalManager* hub = nullptr;
    std::function<void(eng::Scene&)> splashBuilder, gameplayBuilder;
    int splashBuilds = 0, gameplayBuilds = 0;
};

} // namespace gametest
