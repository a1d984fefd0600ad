#pragma once

namespace Engine
{
    // What the GL backend keeps for a CPU-side mesh, texture or shader; absent when headless.
    class GpuResource
    {
    public:
        virtual ~GpuResource() = default;
    };
}
