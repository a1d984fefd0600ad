/*
 * Declares the scene-wide component that holds the list of looks and the scene objects they are
 * applied to. Other components can ask for a look, apply one, or listen for the object material.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/visuals/LevelVisualSettings.h"

#include <memory>
#include <vector>

// Applies the look that belongs to each level when it has loaded.
class VisualSettingChanger : public SceneSingleton<VisualSettingChanger>
{
public:
    // Fires at the end of SetVisualSettings, and only when the chosen look has an objects
    // material.
    Engine::Event<std::shared_ptr<Engine::Material>> OnSettingsApply;

    void Start() override;
    void OnDestroy() override;
    std::shared_ptr<const LevelVisualSettings> GetSettings(int sceneId);
    void SetVisualSettings(int sceneId);

    static void Reflect(Engine::TypeBuilder<VisualSettingChanger>& type)
    {
        type.Field("directionalLight", &VisualSettingChanger::directionalLight)
            .Field("waterMeshRenderer", &VisualSettingChanger::waterMeshRenderer)
            .Field("randomSettings", &VisualSettingChanger::randomSettings)
            .Field("levelsVisualSettings", &VisualSettingChanger::levelsVisualSettings);
    }

private:
    Engine::Ref<Engine::Light> directionalLight;
    Engine::Ref<Engine::MeshRenderer> waterMeshRenderer;
    bool randomSettings = false;
    // Order matters unless randomSettings is on: the first entry belongs to scene id 1.
    std::vector<std::shared_ptr<const LevelVisualSettings>> levelsVisualSettings;
    // Its callback captures this, so OnDestroy releases it.
    Engine::Subscription loadedSubscription;
};
