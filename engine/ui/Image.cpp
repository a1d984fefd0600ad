/*
 * Keeps an image's filled fraction within 0 to 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine
{
    void Image::SetFillAmount(float value) { FillAmount = std::clamp(value, 0.0f, 1.0f); }
}
