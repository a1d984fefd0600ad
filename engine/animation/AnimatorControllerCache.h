#pragma once

#include "engine/animation/AnimatorController.h"

#include <map>
#include <memory>
#include <string>

namespace Engine
{
    // Controllers loaded once per world and shared: every zombie or customer that spawns would
    // otherwise read and parse the same files again. A loaded controller is never changed.
    class AnimatorControllerCache
    {
    public:
        // Null with error set when the file cannot be read; a failure is not remembered.
        std::shared_ptr<const AnimatorController> Load(const std::string& path, std::string& error);

    private:
        std::map<std::string, std::shared_ptr<const AnimatorController>> loaded;
    };
}
