#pragma once

// A decorative motion that a unit's floating panel starts once it has popped in. Core only knows
// this face of it, so the visuals that implement it can depend on core and not the other way.
class IIdleMotion
{
public:
    virtual ~IIdleMotion() = default;
    virtual void PlayIdle() = 0;
};
