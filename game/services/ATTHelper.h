#pragma once

#include "engine/core/Component.h"

// Placeholder the main scene carries; it has no fields and no behaviour.
class ATTHelper : public Engine::Component
{
};
