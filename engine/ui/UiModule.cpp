#include "engine/ui/UiModule.h"

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DigitPad.h"
#include "engine/ui/DigitPadKey.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/IconSet.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

#include <filesystem>

namespace Engine
{
    void UiModule::Register(ComponentRegistry& registry)
    {
        registry.Register<RectTransform>("RectTransform");
        registry.Register<Canvas>("Canvas");
        registry.Register<CanvasGroup>("CanvasGroup");
        registry.Register<Image>("Image");
        registry.Register<Text>("Text");
        registry.Register<Button>("Button");
        registry.Register<Toggle>("Toggle");
        registry.Register<InputField>("InputField");
        registry.Register<DigitPad>("DigitPad");
        registry.Register<DigitPadKey>("DigitPadKey");
        registry.Register<Joystick>("Joystick");
    }

    void UiModule::Install(World& world)
    {
        if (world.GetService<UISystem>() == nullptr)
            world.AddService(std::make_shared<UISystem>());
        if (world.GetService<FontLibrary>() == nullptr)
            world.AddService(std::make_shared<FontLibrary>());
        if (world.GetService<SpriteAtlas>() == nullptr)
            world.AddService(std::make_shared<SpriteAtlas>(512, 512));
    }

    bool UiModule::PaintProjectIcons(World& world, const std::string& assetRoot, std::string* error)
    {
        const std::filesystem::path path = std::filesystem::path(assetRoot) / "icons.json";
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored))
            return true;
        IconSet icons;
        std::string message;
        SpriteAtlas* atlas = world.GetService<SpriteAtlas>();
        if (atlas != nullptr && IconSet::Load(path.string(), icons, message) && IconPainter::Paint(*atlas, icons, &message))
            return true;
        if (error != nullptr)
            *error = atlas == nullptr ? "no sprite atlas to paint the icons of " + path.string() + " into" : message;
        return false;
    }
}
