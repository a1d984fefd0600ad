#include "engine/ui/DigitPadKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/DigitPad.h"

namespace Engine
{
    void DigitPadKey::OnPointerClick(const PointerEventData&)
    {
        for (Transform* at = &GetTransform(); at != nullptr; at = at->Parent())
            if (auto* pad = at->GetGameObject().GetComponent<DigitPad>())
            {
                pad->Press(Key);
                return;
            }
    }
}
