/*
 * Loads the default font once and hands out the same pointer afterwards.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"

namespace Engine
{
    Font* FontLibrary::Default()
    {
        if (!tried)
        {
            // Set before loading, so a failure is neither retried nor logged again.
            tried = true;
            auto loaded = std::make_unique<Font>();
            std::string error;
            if (loaded->Load(path, 0, RasterSize, &error))
                font = std::move(loaded);
            else
                Log::Error("Text cannot be drawn: " + error);
        }
        return font.get();
    }
}
