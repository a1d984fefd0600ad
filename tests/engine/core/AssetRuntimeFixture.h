#pragma once

#include "tests/engine/core/TempAssetFolder.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A runtime over a throwaway asset folder whose project file and scenes the test writes.
// The assets sit one folder down, so a path that climbs out of them names a real file.
class AssetRuntimeFixture : public ::testing::Test
{
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    AssetRuntimeFixture() { Engine::Log::SetEcho(false); }
    ~AssetRuntimeFixture() override { Engine::Log::SetEcho(true); }

    std::string AssetRoot() const { return folder.Path() + "/assets"; }
    void WriteAsset(const std::string& relativePath, const std::string& text) const { folder.Write("assets/" + relativePath, text); }
    // Outside the asset folder, next to it.
    void WriteOutside(const std::string& relativePath, const std::string& text) const { folder.Write(relativePath, text); }

    void WriteProject(const std::vector<std::string>& scenes, const nlohmann::json& layers = nlohmann::json::object()) const
    {
        nlohmann::json project{{"scenes", scenes}};
        if (!layers.empty())
            project["layers"] = layers;
        WriteAsset("project.json", project.dump(2));
    }

    // Starts a runtime over the folder; false with *error when the project or scene 0 does not load.
    // The runtime is kept either way, so its world can still be stepped and inspected.
    bool Boot(const std::function<void(Engine::ComponentRegistry&)>& registerComponents, std::string* error = nullptr)
    {
        Engine::RuntimeOptions options;
        options.AssetRoot = AssetRoot();
        options.Seed = 1;
        runtime = std::make_unique<Engine::Runtime>(options);
        std::string message;
        bool started = runtime->Start(registerComponents, nullptr, &message);
        if (error != nullptr)
            *error = message;
        else
            EXPECT_TRUE(started) << message;
        return started;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime->Frame(Frame);
    }

    std::unique_ptr<Engine::Runtime> runtime;

private:
    TempAssetFolder folder;
};
