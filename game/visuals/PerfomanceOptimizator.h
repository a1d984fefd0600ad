#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/visuals/QualitySettingsData.h"

#include <functional>

// Once per run, shortly after the first level has loaded, measures the frame rate and picks the
// high or the low graphics profile. Our renderer's camera holds the render scale and the
// post-processing switch, and the world's render settings the shadows and the mesh detail.
class PerfomanceOptimizator : public Engine::Component
{
public:
    void Start() override;
    void OnDestroy() override;
    void OnLevelLoaded(int levelNumber);
    void SetQuality(float averageFramerate);
    void SetHighQuality();
    void SetLowQuality();
    void SetQuality(const QualitySettingsData& settings);
    void SetShadows(bool show);
    void SetWater(const std::shared_ptr<const MaterialData>& material);
    void SetRenderSacle(float value);
    void SetPostProcessing(bool enable);
    void SetMeshDetail(bool low);
    bool Checked() const { return checked; }

    static void Reflect(Engine::TypeBuilder<PerfomanceOptimizator>& type)
    {
        type.Field("renderPipelineAsset", &PerfomanceOptimizator::renderPipelineAsset)
            .Field("postProcessingVolume", &PerfomanceOptimizator::postProcessingVolume)
            .Field("waterRenderer", &PerfomanceOptimizator::waterRenderer)
            .Field("calculaionDelay", &PerfomanceOptimizator::calculaionDelay)
            .Field("calculaionTime", &PerfomanceOptimizator::calculaionTime)
            .Field("requiredFPSHighQuality", &PerfomanceOptimizator::requiredFPSHighQuality)
            .Field("lowQualitySettings", &PerfomanceOptimizator::lowQualitySettings)
            .Field("highQualitySettings", &PerfomanceOptimizator::highQualitySettings);
    }

private:
    Engine::Routine CheckPerfomanceRoutine();
    Engine::Routine CalculateAverageFramerateRoutine(std::function<void(float)> onCalculationCompleted);
    Engine::Routine SetRenderScaleRoutine(float fromScale, float toScale, float scaleTime);
    Engine::Camera* PipelineCamera() const;

    // The camera whose render scale (and with it the shadows) the profile drives; found by
    // name in the loaded level when not set (the main camera).
    Engine::Ref<Engine::Camera> renderPipelineAsset;
    Engine::Ref<Engine::Camera> postProcessingVolume;
    Engine::Ref<Engine::MeshRenderer> waterRenderer;
    float calculaionDelay = 0.5f;
    float calculaionTime = 0.25f;
    float requiredFPSHighQuality = 50.0f;
    QualitySettingsData lowQualitySettings{0.75f, false, nullptr, false, true};
    QualitySettingsData highQualitySettings{1.0f, true, nullptr, true, false};
    Engine::Subscription loadedSubscription;
    bool checked = false;
    bool usesMainCamera = false;
};
