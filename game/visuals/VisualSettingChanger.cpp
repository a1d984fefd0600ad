/*
 * Picks a look for a level and copies it into the world's render settings, the sun light and the
 * water renderer. Start subscribes to the level-loaded event, whose scene id goes through
 * GetSettings to SetVisualSettings. The material for objects is not applied here but sent out
 * through OnSettingsApply.
 */
#include "game/visuals/VisualSettingChanger.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/core/flow/GameC.h"

void VisualSettingChanger::Start()
{
    if (GameC* game = GameC::Instance())
        loadedSubscription = Engine::Subscription(game->OnLevelLoaded, [this](int sceneId) { SetVisualSettings(sceneId); });
}

void VisualSettingChanger::OnDestroy() { loadedSubscription.Release(); }

std::shared_ptr<const LevelVisualSettings> VisualSettingChanger::GetSettings(int sceneId)
{
    if (levelsVisualSettings.empty())
        return nullptr;
    int count = static_cast<int>(levelsVisualSettings.size());
    // The random choice ignores sceneId, so asking twice for the same level can give two different
    // looks.
    if (randomSettings)
        return levelsVisualSettings[static_cast<size_t>(GetWorld().GetRandom().Range(0, count))];
    // Ids count from 1 and wrap round the list. With 3 looks, id 1 gives 0 and id 4 gives 0 again;
    // id 0 gives -1 % 3 = -1, which the added count turns into 2 instead of a negative index.
    int index = ((sceneId - 1) % count + count) % count;
    return levelsVisualSettings[static_cast<size_t>(index)];
}

void VisualSettingChanger::SetVisualSettings(int sceneId)
{
    std::shared_ptr<const LevelVisualSettings> look = GetSettings(sceneId);
    if (!look)
        return;
    Engine::RenderSettings& render = Engine::RenderSettings::Of(GetWorld());
    // A look without a sky material keeps the sky that was set before.
    if (look->skyboxMaterial)
    {
        render.Skybox = look->skyboxMaterial->mode;
        render.SkyTop = look->skyboxMaterial->top;
        render.SkyHorizon = look->skyboxMaterial->horizon;
        render.SkyBottom = look->skyboxMaterial->bottom;
    }
    render.ShadowColor = look->shadowColor;
    if (!look->enableFog)
    {
        render.Fog = Engine::FogMode::Off;  // colour and distances stay as they were
    }
    else
    {
        render.Fog = Engine::FogMode::Linear;
        render.FogColor = look->fogColor;
        render.FogDensity = look->fogDensity;
        render.FogStart = look->fogStartDistance;
        render.FogEnd = look->fogEndDistance;
    }
    if (Engine::Light* sun = directionalLight.Get())
    {
        sun->LightColor = look->lightColor;
        sun->Intensity = look->lightIntensity;
    }
    if (look->waterMaterial)
        if (Engine::MeshRenderer* water = waterMeshRenderer.Get())
            water->SetSharedMaterial(look->waterMaterial->Shared());
    if (look->objectsMaterial)
        OnSettingsApply.Invoke(look->objectsMaterial->Shared());
}
