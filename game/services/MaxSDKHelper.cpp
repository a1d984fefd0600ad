#include "game/services/MaxSDKHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/services/ServiceBackend.h"

#include <algorithm>
#include <cctype>

namespace
{
    constexpr const char* DeviceIdKey = "DeviceUniqueIdentifier";

    // A stable per-installation id, made once and kept in the store.
    std::string DeviceUniqueIdentifier(Engine::World& world)
    {
        Engine::KeyValueStore* store = world.GetService<Engine::KeyValueStore>();
        // A stored id wins; an empty one counts as missing and is replaced.
        if (store != nullptr)
            if (auto stored = store->GetString(DeviceIdKey); stored && !stored->empty())
                return *stored;
        static const char digits[] = "0123456789abcdef";
        // The digits come from a separate generator, so the world's own random source is asked for
        // just one seed.
        Engine::Random generator(world.GetRandom().NextSeed());
        std::string id;
        for (int i = 0; i < 32; ++i)
            id += digits[generator.Range(0, 16)];
        // With no store the id cannot be kept, and the next call makes a different one.
        if (store != nullptr)
        {
            store->SetString(DeviceIdKey, id);
            store->Save();
        }
        return id;
    }
}

bool MaxSDKHelper::IsWellFormedKey(const std::string& key)
{
    // The lambda takes unsigned char because std::isalnum is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    return key.size() == 85 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; });
}

void MaxSDKHelper::Initialize()
{
    Engine::World* world = Engine::World::Current();
    ServiceBackend* backend = world != nullptr ? world->GetService<ServiceBackend>() : nullptr;
    if (backend == nullptr)
        return;
    const std::string& key = backend->AdSdkKey();
    if (key.empty())
        Engine::Log::Info("Ad SDK - no key set (BRAINSQUEEZE_AD_SDK_KEY); starting without one");
    else if (!IsWellFormedKey(key))
        Engine::Log::Warning("Ad SDK - the BRAINSQUEEZE_AD_SDK_KEY setting is not 85 letters, digits or '-'");
    // The key itself is never written to a log.
    backend->Record("ads", "Initialize", {{"keySet", !key.empty()}, {"userId", DeviceUniqueIdentifier(*world)}, {"verboseLogging", true}});
    Engine::Log::Info("Ad SDK - initialised (verbose logging on)");
}

void MaxSDKHelper::ShowRewardedAd(const std::string& placement, std::function<void(bool rewarded)> done)
{
    Engine::World* world = Engine::World::Current();
    ServiceBackend* backend = world != nullptr ? world->GetService<ServiceBackend>() : nullptr;
    ServiceBackend::RewardedAds mode = backend != nullptr ? backend->RewardedAdMode() : ServiceBackend::RewardedAds::None;
    if (backend != nullptr)
        backend->Record("ads", "ShowRewarded", {{"placement", placement}, {"ready", mode != ServiceBackend::RewardedAds::None}});
    if (mode == ServiceBackend::RewardedAds::Held)
    {
        backend->HoldRewarded(std::move(done));
        return;
    }
    if (mode == ServiceBackend::RewardedAds::None)
        Engine::Log::Info("Ad SDK - no rewarded ad ready for " + placement);
    if (done)
        done(mode == ServiceBackend::RewardedAds::Watched);
}
