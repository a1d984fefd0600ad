#include "engine/animation/AnimatorControllerCache.h"

namespace Engine
{
    std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(const std::string& path, std::string& error)
    {
        if (auto found = loaded.find(path); found != loaded.end())
            return found->second;
        auto controller = std::make_shared<AnimatorController>();
        if (!AnimatorController::LoadFromFile(path, *controller, error))
            return nullptr;
        return loaded.emplace(path, std::move(controller)).first->second;
    }
}
