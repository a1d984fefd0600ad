/*
 * Reads a list of pools from scene data, has PoolManager build them, and later returns the copies
 * together. Start builds first and then collects the PoolObjects below this object, so only copies
 * parented somewhere under it are covered by ReturnAll. The level-loading event triggers that
 * return until OnDestroy drops the subscription.
 */
#include "game/core/pools/PoolGenerator.h"

#include "engine/core/GameObject.h"
#include "game/core/flow/GameC.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"

namespace Engine
{
    // Teaches the field system to read one pool entry. It has to be declared before Reflect
    // registers the pools field that needs it.
    template <>
    struct FieldCodec<PoolGenerator::PoolData>
    {
        static bool Read(const nlohmann::json& value, PoolGenerator::PoolData& out, FieldContext& context)
        {
            // The comma expression stores the message and then yields false as the result.
            if (!value.is_object())
                return context.Error = "expected {\"name\", \"prefab\", \"count\"}", false;
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "name")
                    ok = FieldCodec<std::string>::Read(item, out.name, context);
                else if (key == "prefab")
                    ok = FieldCodec<std::string>::Read(item, out.prefab, context);
                else if (key == "count")
                    ok = FieldCodec<int>::Read(item, out.count, context);
                else
                    return context.Error = "unknown key '" + key + "'", false;
                // Puts the key before the inner message, so a bad count reads "count: ..."
                // followed by the codec's own text.
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            // Checked after the loop because keys may come in any order; a missing count stays 0
            // and passes.
            if (out.count < 0)
                return context.Error = "count must not be negative", false;
            return true;
        }
    };
}

void PoolGenerator::Reflect(Engine::TypeBuilder<PoolGenerator>& type) { type.Field("pools", &PoolGenerator::pools); }

void PoolGenerator::Start()
{
    PoolManager* manager = PoolManager::Instance();
    if (manager != nullptr)
        for (const PoolData& pool : pools)
            manager->CreatePool(pool.prefab, pool.count);
    poolObjects.clear();
    // Must follow the CreatePool calls, since the copies do not exist before them. The references
    // still reach a copy that is later moved to another parent.
    for (PoolObject* pooled : GetGameObject().GetComponentsInChildren<PoolObject>(true))
        poolObjects.push_back(pooled);
    if (GameC* game = GameC::Instance())
        levelSubscription = Engine::Subscription(game->OnLevelStartLoading, [this](int) { ReturnAll(); });
}

void PoolGenerator::OnDestroy() { levelSubscription.Release(); }

void PoolGenerator::ReturnAll()
{
    // Destroyed copies read as null and are skipped. Copies that are already idle can be returned
    // again because EnqueueObject ignores duplicates.
    for (const auto& pooled : poolObjects)
        if (PoolObject* live = pooled.Get())
            live->Destroy();
}
