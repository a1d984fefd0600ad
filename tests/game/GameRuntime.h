#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ServiceBackend;
class SaveLoadSystem;

namespace Engine
{
    class KeyValueStore;
    class Runtime;
    class World;
}

// One run of the game as the app makes it (runtime, game components and services, scene 0),
// stepped in fixed 1/60 s frames like the headless build.
class GameRuntime
{
public:
    static constexpr float Frame = 1.0f / 60.0f;

    // dataFolder empty keeps the store in memory.
    explicit GameRuntime(const std::string& assetRoot, const std::string& dataFolder = "", uint64_t seed = 7);
    ~GameRuntime();
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    // Before Start this is what an earlier run left behind.
    Engine::KeyValueStore& Store();
    // Loads scene 0 (its objects wake, nothing has started yet).
    bool Start();
    const std::string& Error() const { return error; }

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Frames it took until done() held, or -1 after the limit.
    int StepUntil(const std::function<bool()>& done, int limit = 600);
    void Shutdown();

    Engine::Runtime& Runtime() { return *runtime; }
    Engine::World& World();
    ServiceBackend& Backend();
    SaveLoadSystem& Saves();
    // The store's "Data" string, empty when none was written.
    std::string StoredDocument();

    static std::string RealAssets();

private:
    std::unique_ptr<Engine::Runtime> runtime;
    std::string error;
};
