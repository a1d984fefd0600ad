/*
 * Measures the frame rate after a level loads and applies one of two quality profiles. Start
 * subscribes to the level event; its handler starts a routine that waits, samples frames and
 * passes the average to SetQuality. That picks a profile and hands its values to the separate
 * setters, the render scale being faded in by a routine of its own. The setters find their camera
 * through PipelineCamera or the main camera fallback, which is off until OnLevelLoaded has decided
 * on it.
 */
#include "game/visuals/PerfomanceOptimizator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/core/flow/GameC.h"

#include <algorithm>
#include <sstream>

namespace Engine
{
    bool FieldCodec<QualitySettingsData>::Read(const nlohmann::json& value, QualitySettingsData& out, FieldContext& context)
    {
        if (!value.is_object())
            return context.Error = "a quality profile is an object", false;
        // Keys left out keep the values already in out; an unknown key fails the whole profile.
        for (const auto& [key, item] : value.items())
        {
            bool ok = true;
            if (key == "renderScale")
                ok = FieldCodec<float>::Read(item, out.renderScale, context);
            else if (key == "showShadows")
                ok = FieldCodec<bool>::Read(item, out.showShadows, context);
            else if (key == "waterMaterial")
                ok = FieldCodec<std::shared_ptr<const MaterialData>>::Read(item, out.waterMaterial, context);
            else if (key == "enablePostProcessing")
                ok = FieldCodec<bool>::Read(item, out.enablePostProcessing, context);
            else if (key == "lowMeshDetail")
                ok = FieldCodec<bool>::Read(item, out.lowMeshDetail, context);
            else
                return context.Error = "unknown key '" + key + "' in a quality profile", false;
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        return true;
    }
}

void PerfomanceOptimizator::Start()
{
    // Without a GameC instance at this point nothing is subscribed, so no measurement starts by
    // itself.
    if (GameC* game = GameC::Instance())
        loadedSubscription = Engine::Subscription(game->OnLevelLoaded, [this](int level) { OnLevelLoaded(level); });
}

// The handler captures this, so it must not stay subscribed after the component is gone.
void PerfomanceOptimizator::OnDestroy() { loadedSubscription.Release(); }

Engine::Camera* PerfomanceOptimizator::PipelineCamera() const
{
    if (Engine::Camera* camera = renderPipelineAsset.Get())
        return camera;
    // Before OnLevelLoaded sets the flag this gives null when no camera is assigned, and the
    // setters relying on it do nothing.
    return usesMainCamera ? Engine::Camera::Main(GetWorld()) : nullptr;
}

void PerfomanceOptimizator::OnLevelLoaded(int)
{
    // Only the first level load of a run is measured.
    loadedSubscription.Release();
    // The main scene cannot name the level's camera; the level's main camera stands in.
    usesMainCamera = renderPipelineAsset.Get() == nullptr;
    StartRoutine(CheckPerfomanceRoutine());
}

Engine::Routine PerfomanceOptimizator::CheckPerfomanceRoutine()
{
    // Lets the frames right after loading pass unmeasured, counted in real time so the time scale
    // has no effect.
    co_await Engine::WaitRealSeconds{calculaionDelay};
    co_await CalculateAverageFramerateRoutine([this](float average) { SetQuality(average); });
    // Set once the measurement has ended, even if it gave no samples and no profile was applied.
    checked = true;
}

Engine::Routine PerfomanceOptimizator::CalculateAverageFramerateRoutine(std::function<void(float)> onCalculationCompleted)
{
    std::vector<int> samples;
    float remaining = calculaionTime;
    const Engine::Time& time = GetWorld().GetTime();
    while (remaining > 0.0f)
    {
        // Samples one value per frame until the time is used up: 0.25 with frames of 0.1 gives
        // three samples.
        remaining -= time.UnscaledDeltaTime();
        // The floor prevents a division by zero and caps a sample at about a million, which still
        // fits an int.
        float smoothed = std::max(time.SmoothDeltaTime(), 1e-6f);
        // The cast drops the fraction, so a smoothed frame time of 0.018 counts as 55.
        samples.push_back(static_cast<int>(1.0f / smoothed));
        co_await Engine::WaitFrame{};
    }
    // A calculaionTime of 0 or less leaves no samples; returning here avoids dividing by zero and
    // leaves the current quality alone.
    if (!onCalculationCompleted || samples.empty())
        co_return;
    double sum = 0.0;
    for (int sample : samples)
        sum += sample;
    float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    std::ostringstream line;
    line << mean;
    Engine::Log::Info("PerfomanceOptimizator - AverageFPS: " + line.str());
    onCalculationCompleted(mean);
}

void PerfomanceOptimizator::SetQuality(float averageFramerate)
{
    // The comparison is strict: with the default limit, an average of exactly 50 gets the low
    // profile.
    if (averageFramerate > requiredFPSHighQuality)
        SetHighQuality();
    else
        SetLowQuality();
}

void PerfomanceOptimizator::SetHighQuality()
{
    SetQuality(highQualitySettings);
    Engine::Log::Info("PerfomanceOptimizator - SetHighQuality");
}

void PerfomanceOptimizator::SetLowQuality()
{
    SetQuality(lowQualitySettings);
    Engine::Log::Info("PerfomanceOptimizator - SetLowQuality");
}

void PerfomanceOptimizator::SetQuality(const QualitySettingsData& settings)
{
    SetShadows(settings.showShadows);
    SetWater(settings.waterMaterial);
    SetRenderSacle(settings.renderScale);
    SetPostProcessing(settings.enablePostProcessing);
    SetMeshDetail(settings.lowMeshDetail);
}

void PerfomanceOptimizator::SetShadows(bool show)
{
    // The shadow switch belongs to the world, but it is changed only when there is a camera for
    // the profile to drive.
    if (PipelineCamera() == nullptr)
        return;
    Engine::RenderSettings::Of(GetWorld()).Shadows = show;
}

void PerfomanceOptimizator::SetMeshDetail(bool low)
{
    if (PipelineCamera() == nullptr)
        return;
    Engine::RenderSettings::Of(GetWorld()).Detail = low ? Engine::MeshDetail::Low : Engine::MeshDetail::Full;
}

void PerfomanceOptimizator::SetWater(const std::shared_ptr<const MaterialData>& material)
{
    Engine::MeshRenderer* water = waterRenderer.Get();
    // A profile without a water material, as both defaults are, keeps the one the renderer already
    // has.
    if (water != nullptr && material)
        water->SetSharedMaterial(material->Shared());
}

void PerfomanceOptimizator::SetRenderSacle(float value)
{
    Engine::Camera* camera = PipelineCamera();
    if (camera == nullptr)
        return;
    // Fades from the current scale over one second instead of jumping; the routine does the
    // writing.
    StartRoutine(SetRenderScaleRoutine(camera->RenderScale, value, 1.0f));
}

void PerfomanceOptimizator::SetPostProcessing(bool enable)
{
    Engine::Camera* camera = postProcessingVolume.Get();
    // The main camera stands in only when renderPipelineAsset was unset at level load; otherwise
    // an unset volume leaves post-processing unchanged.
    if (camera == nullptr && usesMainCamera)
        camera = Engine::Camera::Main(GetWorld());
    if (camera != nullptr)
        camera->PostProcessing = enable;
}

Engine::Routine PerfomanceOptimizator::SetRenderScaleRoutine(float fromScale, float toScale, float scaleTime)
{
    float progress = 0.0f;
    // The lower bound keeps a zero scaleTime from dividing by zero; such a fade is over almost at
    // once.
    float speed = 1.0f / std::max(scaleTime, 1e-4f);
    const Engine::Time& time = GetWorld().GetTime();
    for (;;)
    {
        progress += speed * time.UnscaledDeltaTime();
        // The camera is looked up every frame because it can vanish during the fade. The clamp
        // stops an overshoot on the last step: from 1 to 0.75, progress 0.4 gives 0.9 and anything
        // past 1 gives 0.75.
        if (Engine::Camera* camera = PipelineCamera())
            camera->RenderScale = fromScale + std::clamp(progress, 0.0f, 1.0f) * (toScale - fromScale);
        if (progress >= 1.0f)
            break;
        co_await Engine::WaitFrame{};
    }
}
