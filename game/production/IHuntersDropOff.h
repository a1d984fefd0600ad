#pragma once

#include <vector>

namespace Engine
{
    class Collider;
}
class Zombie;

// The hunter assistants as the collector sees them: the workers (a later library) hand over the
// catch of the assistant whose collider reached the drop pad and send it hunting again.
class IHuntersDropOff
{
public:
    virtual ~IHuntersDropOff() = default;
    // Fills out with the assistant's zombies; false when the collider is no hunter assistant.
    virtual bool DropZombies(Engine::Collider& col, std::vector<Zombie*>& out) = 0;
};
