#include "engine/core/Object.h"

namespace Engine
{
    namespace
    {
        // Instance ids only need to be unique within a run; main-thread only.
        int32_t nextInstanceId = 1;
    }

    Object::Object() : token(std::make_shared<LifeToken>()), instanceId(nextInstanceId++) { token->Target = this; }

    int32_t Object::NextInstanceID() { return nextInstanceId; }

    void Object::SkipInstanceIDs(int32_t count)
    {
        if (count > 0)
            nextInstanceId += count;
    }

    Object::~Object() { token->Target = nullptr; }
}
