#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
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
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiLayout.h"
#include "tests/support/TreePaths.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
    class UiFixture : public ::testing::Test
    {
    protected:
        UiFixture()
        {
            world.AddService(input);
            world.AddService(ui);
            world.AddService(fonts);
            input->SetScreenSize(540, 960);
            world.CreateScene("UI", "", 0);
            canvasObject = world.CreateGameObject("Canvas");
            canvas = canvasObject->AddComponent<Canvas>();
            canvasObject->AddComponent<RectTransform>()->Stretch();
        }

        // A rectangle in canvas units (1080x1920 reference on a 540x960 window: half scale).
        GameObject* Element(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr)
        {
            GameObject* object = world.CreateGameObject(name);
            object->GetTransform().SetParent(&(parent ? parent : canvasObject)->GetTransform(), false);
            auto* rect = object->AddComponent<RectTransform>();
            // Both anchors on the parent's lower left corner make AnchoredPosition a plain offset
            // from it, and because the anchors coincide, SizeDelta is the full size.
            rect->AnchorMin = rect->AnchorMax = glm::vec2(0.0f);
            rect->AnchoredPosition = centre;
            rect->SizeDelta = size;
            return object;
        }

        void Frame() { world.Step(1.0f / 60.0f); }
        // Takes window pixels, not canvas units: an element at canvas (540, 960) is tapped at
        // (270, 480). Press and release go into separate frames, so the UI sees the press before
        // the release arrives.
        void Tap(glm::vec2 pixels)
        {
            input->PushPointer(PointerPhase::Down, pixels);
            Frame();
            input->PushPointer(PointerPhase::Up, pixels);
            Frame();
        }

        World world;
        std::shared_ptr<Input> input = std::make_shared<Input>();
        std::shared_ptr<UISystem> ui = std::make_shared<UISystem>();
        std::shared_ptr<FontLibrary> fonts = std::make_shared<FontLibrary>();
        // Raw pointers to objects the world created; the fixture does not delete them.
        GameObject* canvasObject = nullptr;
        Canvas* canvas = nullptr;
    };
}

TEST_F(UiFixture, CanvasScalesFromThePortraitReference)
{
    struct Case
    {
        int Width, Height;
        // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
        float Match;
        float Scale;
    };
    // At 1080x960 the width ratio is 1 and the height ratio 0.5. The blend at 0.5 is geometric,
    // sqrt(1 * 0.5) = 0.7071, not the average 0.75. At 540x1920 the two extremes pick 0.5 and 1.
    for (const Case& c : {Case{1080, 1920, 0.5f, 1.0f}, Case{540, 960, 0.5f, 0.5f}, Case{540, 1920, 0.0f, 0.5f},
                          Case{540, 1920, 1.0f, 1.0f}, Case{1080, 960, 0.5f, 0.70710677f}})
    {
        input->SetScreenSize(c.Width, c.Height);
        canvas->MatchWidthOrHeight = c.Match;
        // Read with no frame in between, so the factor has to follow the current screen size and
        // match value at once.
        EXPECT_NEAR(canvas->ScaleFactor(), c.Scale, 1e-5f) << c.Width << "x" << c.Height << " match " << c.Match;
    }
}

TEST_F(UiFixture, AnchorsPivotAndScaleGiveTheRectangle)
{
    GameObject* panel = Element("panel", {540, 960}, {400, 200});
    auto* rect = panel->GetComponent<RectTransform>();
    Rect local = rect->CanvasRect();
    // The pivot is in the middle: 540 - 400 / 2 = 340 on the left and 960 + 200 / 2 = 1060 at the
    // top.
    EXPECT_FLOAT_EQ(local.Min.x, 340.0f);
    EXPECT_FLOAT_EQ(local.Max.y, 1060.0f);

    // A child stretched over its parent with a 10-unit margin, then the parent scaled by 2.
    GameObject* child = Element("child", {0, 0}, {-20, -20}, panel);
    auto* childRect = child->GetComponent<RectTransform>();
    // With anchors spread over the parent, SizeDelta is added to the parent's size instead of
    // replacing it: 400 - 20 = 380.
    childRect->AnchorMin = glm::vec2(0.0f);
    childRect->AnchorMax = glm::vec2(1.0f);
    EXPECT_FLOAT_EQ(childRect->CanvasRect().Size().x, 380.0f);
    panel->GetTransform().SetLocalScale({2, 2, 1});
    // The parent's scale reaches the child, 380 * 2 = 760, and since scaling works around the
    // pivot the centre stays at 540.
    EXPECT_FLOAT_EQ(childRect->CanvasRect().Size().x, 760.0f);
    EXPECT_FLOAT_EQ(childRect->CanvasRect().Center().x, 540.0f);

    // Canvas units to window pixels: half scale, y flipped.
    Rect screen = rect->ScreenRect();
    // 540 * 0.5 = 270 across, and 960 - 960 * 0.5 = 480 down from the top. The scale of 2 leaves
    // the centre where it was.
    EXPECT_FLOAT_EQ(screen.Center().x, 270.0f);
    EXPECT_FLOAT_EQ(screen.Center().y, 480.0f);
}

TEST_F(UiFixture, TopmostTargetTakesTheClickAndBlocksWhatIsBelow)
{
    GameObject* back = Element("back", {540, 960}, {600, 600});
    back->AddComponent<Image>();
    auto* backButton = back->AddComponent<Button>();
    GameObject* front = Element("front", {540, 960}, {200, 200});
    front->AddComponent<Image>();
    auto* frontButton = front->AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    backButton->OnClick.Subscribe([&] { ++backClicks; });
    frontButton->OnClick.Subscribe([&] { ++frontClicks; });

    Tap({270, 480});  // centre: over both, the later sibling is on top
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // Pixel 150 is canvas x = 300. The back square covers 240 to 840 and the front one only 440 to
    // 640.
    Tap({270 - 120, 480});  // only the back one
    EXPECT_EQ(backClicks, 1);

    // A group that does not block raycasts lets the press through to what is below.
    front->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
    Tap({270, 480});
    EXPECT_EQ(backClicks, 2);
    EXPECT_EQ(frontClicks, 1);

    // A non-interactable group blocks but swallows the click.
    front->GetComponent<CanvasGroup>()->BlocksRaycasts = true;
    front->GetComponent<CanvasGroup>()->Interactable = false;
    // Compare with the previous step: here the front button still takes the press, so neither
    // counter moves.
    Tap({270, 480});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 2);

    // A graphic without any handler still blocks.
    GameObject* cover = Element("cover", {540, 960}, {1080, 1920});
    cover->AddComponent<Image>();
    // The cover is the last sibling and fills the window, so it sits above the back button that
    // this same spot reached earlier.
    Tap({270 - 120, 480});
    EXPECT_EQ(backClicks, 2);
    EXPECT_TRUE(ui->IsPointerOverUI(world, {10, 10}));
    cover->SetActive(false);
    // No graphic is left at this corner, as the back square starts at pixel 120. The stretched
    // canvas has no graphic of its own and does not count as UI under the pointer.
    EXPECT_FALSE(ui->IsPointerOverUI(world, {5, 5}));
}

TEST_F(UiFixture, ReleaseAwayFromThePressedButtonIsNoClick)
{
    GameObject* object = Element("button", {540, 960}, {200, 200});
    object->AddComponent<Image>();
    int clicks = 0;
    object->AddComponent<Button>()->OnClick.Subscribe([&] { ++clicks; });
    input->PushPointer(PointerPhase::Down, {270, 480});
    Frame();
    // Move and release are queued together and handled in a single step. The button covers pixels
    // 220 to 320 across, so the release lands well outside it.
    input->PushPointer(PointerPhase::Move, {10, 10});
    input->PushPointer(PointerPhase::Up, {10, 10});
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, JoystickFollowsTheFingerWithDeadZoneAndReset)
{
    GameObject* base = Element("stick", {540, 400}, {400, 400});  // radius 100 window pixels
    base->AddComponent<Image>();
    auto* stick = base->AddComponent<Joystick>();
    stick->DeadZone = 0.1f;
    GameObject* handle = Element("handle", {0, 0}, {150, 150}, base);
    // Element anchors to the lower left corner. Moving the anchors to the middle makes an
    // AnchoredPosition of zero mean "centred on the base", which the reset check relies on.
    handle->GetComponent<RectTransform>()->AnchorMin = handle->GetComponent<RectTransform>()->AnchorMax = glm::vec2(0.5f);
    stick->Handle = handle;
    glm::vec2 centre = base->GetComponent<RectTransform>()->ScreenRect().Center();

    struct Case
    {
        glm::vec2 Offset;  // window pixels from the centre, y down
        glm::vec2 Expected;
    };
    // Offsets are divided by the radius of 100: 5 gives 0.05, under the dead zone of 0.1, so the
    // result is zero. 50 gives 0.5 unchanged, which shows that values past the dead zone are not
    // rescaled; rescaling would give 0.44. The last case has length 100 and lies exactly on the
    // rim, with y flipped.
    const Case cases[] = {
        {{5, 0}, {0, 0}},  // inside the dead zone
        {{50, 0}, {0.5f, 0}},
        {{0, -50}, {0, 0.5f}},  // up on screen is +y
        {{300, 0}, {1, 0}},     // clamped to the unit disc
        {{-80, 60}, {-0.8f, -0.6f}},
    };
    // The press has to land on the base first: it starts the touch that all the moves below belong
    // to, including the one that leaves the base.
    input->PushPointer(PointerPhase::Down, centre);
    Frame();
    for (const Case& c : cases)
    {
        // The extra 0.001 pixel changes the result by about 0.00001, far below the tolerance.
        input->PushPointer(PointerPhase::Move, centre + c.Offset + glm::vec2(0.001f));
        Frame();
        EXPECT_NEAR(stick->Horizontal(), c.Expected.x, 1e-3f) << c.Offset.x << "," << c.Offset.y;
        EXPECT_NEAR(stick->Vertical(), c.Expected.y, 1e-3f) << c.Offset.x << "," << c.Offset.y;
    }
    // The last case left the finger on the rim, so the handle is off centre and Reset has
    // something to undo.
    EXPECT_GT(glm::length(handle->GetComponent<RectTransform>()->AnchoredPosition), 1.0f);
    stick->Reset();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(handle->GetComponent<RectTransform>()->AnchoredPosition, glm::vec2(0.0f));
    // The finger is still down at this point; Reset ends the touch by itself, without a release or
    // a frame.
    EXPECT_FALSE(stick->IsTouched());

    // Untouched, the keys and the external stick drive the same axes.
    input->PushPointer(PointerPhase::Up, centre);
    input->PushKey("W", true);
    input->PushKey("D", true);
    Frame();
    // Two keys together would give (1, 1) with length 1.41. The direction is brought back to
    // length 1, so each axis reads 0.7071.
    EXPECT_NEAR(stick->Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), 0.7071f, 1e-3f);
    // The keys are released before the external stick is tried, so that they cannot add to its
    // value. The stick's y is already up-positive and is not flipped.
    input->PushKey("W", false);
    input->PushKey("D", false);
    input->SetStick({0, -0.5f});
    Frame();
    EXPECT_NEAR(stick->Vertical(), -0.5f, 1e-4f);
}

// A phone's screen sends every finger; the stick belongs to the one that took it.
TEST_F(UiFixture, JoystickKeepsItsFingerWhenASecondFingerTouches)
{
    GameObject* base = Element("stick", {540, 400}, {400, 400});  // radius 100 window pixels
    base->AddComponent<Image>();
    auto* stick = base->AddComponent<Joystick>();
    glm::vec2 centre = base->GetComponent<RectTransform>()->ScreenRect().Center();
    constexpr int first = 1;
    constexpr int second = 2;

    struct Case
    {
        const char* Name;
        glm::vec2 SecondAt;  // window pixels from the centre, y down
        glm::vec2 SecondTo;
    };
    const Case cases[] = {
        {"on the stick", {30, 20}, {90, 20}},
        {"elsewhere on the screen", {-400, -300}, {-300, -200}},
        {"on the stick's centre", {0, 0}, {0, 80}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        input->PushPointer(PointerPhase::Down, centre, first);
        Frame();
        input->PushPointer(PointerPhase::Move, centre + glm::vec2(-50, 0), first);
        Frame();
        ASSERT_NEAR(stick->Horizontal(), -0.5f, 1e-3f);

        input->PushPointer(PointerPhase::Down, centre + c.SecondAt, second);
        Frame();
        input->PushPointer(PointerPhase::Move, centre + c.SecondTo, second);
        Frame();
        EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-3f) << "the second finger took the stick";
        EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-3f);
        input->PushPointer(PointerPhase::Up, centre + c.SecondTo, second);
        Frame();
        EXPECT_TRUE(stick->IsTouched()) << "lifting the second finger let go of the stick";
        EXPECT_NEAR(stick->Horizontal(), -0.5f, 1e-3f);

        // The second finger down again, then the first lifts: the stick lets go, and the
        // finger still down does not take it over.
        input->PushPointer(PointerPhase::Down, centre + c.SecondAt, second);
        Frame();
        input->PushPointer(PointerPhase::Up, centre + glm::vec2(-50, 0), first);
        Frame();
        EXPECT_FALSE(stick->IsTouched());
        input->PushPointer(PointerPhase::Move, centre + c.SecondTo, second);
        Frame();
        EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
        input->PushPointer(PointerPhase::Up, centre + c.SecondTo, second);
        Frame();
    }
}

TEST_F(UiFixture, ChineseTextRasterisesEveryCharacter)
{
    Font* font = fonts->Default();
    // An assertion rather than an expectation, because every line below dereferences the font.
    ASSERT_NE(font, nullptr) << "the CJK font package is missing";
    for (uint32_t c : TextLayout::DecodeUtf8("弹药用完了！Lvl: 12 {0}/{1}"))
    {
        // A space has a glyph with no ink, so the emptiness checks do not apply to it.
        if (c == ' ')
            continue;
        const Glyph* glyph = font->GetGlyph(c);
        ASSERT_NE(glyph, nullptr) << "no glyph for U+" << std::hex << c;
        EXPECT_FALSE(glyph->Empty()) << "empty glyph for U+" << std::hex << c;
        // Counts atlas texels covered by more than half. The atlas is one flat array of rows
        // AtlasSize wide, and the row is widened to size_t before the multiplication so the index
        // is not computed in int.
        int ink = 0;
        for (int y = 0; y < glyph->Size.y; ++y)
            for (int x = 0; x < glyph->Size.x; ++x)
                ink += font->Atlas()[static_cast<size_t>(glyph->AtlasPosition.y + y) * Font::AtlasSize + glyph->AtlasPosition.x + x] > 128;
        EXPECT_GT(ink, 3) << "U+" << std::hex << c;
    }
}

TEST_F(UiFixture, TextLaysOutInsideItsRectangleWithInlineSprites)
{
    GameObject* label = Element("label", {540, 960}, {600, 200});
    auto* text = label->AddComponent<Text>();
    text->FontSize = 60;
    text->SetText("150 <sprite=0>");
    auto quads = text->BuildQuads();
    // The space advances the pen but makes no quad, and the inline sprite takes one quad like a
    // character does.
    ASSERT_EQ(quads.size(), 4u);  // three digits and the coin
    EXPECT_EQ(quads.back().SpriteIndex, 0);
    Rect area = label->GetComponent<RectTransform>()->CanvasRect();
    float left = 1e9f, right = -1e9f;
    for (const auto& quad : quads)
    {
        left = std::min(left, quad.Area.Min.x);
        right = std::max(right, quad.Area.Max.x);
        EXPECT_GE(quad.Area.Min.y, area.Min.y);
        EXPECT_LE(quad.Area.Max.y, area.Max.y);
    }
    // Glyph boxes do not fill their advances exactly, so the visible extent may sit slightly off
    // centre.
    EXPECT_NEAR((left + right) * 0.5f, area.Center().x, 20.0f);  // centred

    // Wrapping keeps every line inside the width.
    text->SetText("弹药用完了！弹药用完了！弹药用完了！弹药用完了！");
    // The string is 24 full-width characters. At size 60 that is around 1440 units in a rectangle
    // 600 wide, so it cannot fit on one line.
    text->Alignment = TextAlignment::TopLeft;
    float highestLine = -1e9f, lowestLine = 1e9f;
    for (const auto& quad : text->BuildQuads())
    {
        EXPECT_LE(quad.Area.Max.x, area.Max.x + 1.0f);
        highestLine = std::max(highestLine, quad.Area.Max.y);
        lowestLine = std::min(lowestLine, quad.Area.Min.y);
    }
    // A single line of size 60 could not span 100 units from top to bottom.
    EXPECT_GT(highestLine - lowestLine, 100.0f);  // more than one line
    // Colour tags vanish but keep the text they enclose, while the sprite tag vanishes whole. The
    // space before it stays, hence the trailing blank.
    EXPECT_EQ(TextLayout::StripTags("<color=#ff0000>Lvl: 3</color> <sprite=0>"), "Lvl: 3 ");
}

TEST_F(UiFixture, InputFieldTakesTypedTextAndFiltersNumbers)
{
    GameObject* object = Element("field", {540, 960}, {400, 100});
    object->AddComponent<Image>();
    auto* field = object->AddComponent<InputField>();
    field->ContentType = InputContentType::IntegerNumber;
    std::string ended;
    field->OnEndEdit.Subscribe([&](const std::string& value) { ended = value; });
    Tap({270, 480});
    // Typed text goes to the focused field, so nothing below would mean anything without focus.
    ASSERT_TRUE(field->IsFocused());
    input->PushText("-12a3");
    Frame();
    // The letter is dropped on its own while the characters around it are kept; the minus sign is
    // accepted at the front.
    EXPECT_EQ(field->GetText(), "-123");
    // Held for exactly one frame, which removes one character.
    input->PushKey("Backspace", true);
    Frame();
    input->PushKey("Backspace", false);
    EXPECT_EQ(field->GetText(), "-12");
    // The field spans pixels 170 to 370 across, so this press misses it, takes the focus away and
    // raises OnEndEdit with the final text.
    Tap({10, 10});  // pressing elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "-12");
}

TEST_F(UiFixture, ToggleFlipsOnClickOnlyWhenInteractable)
{
    GameObject* object = Element("toggle", {540, 960}, {200, 200});
    object->AddComponent<Image>();
    auto* toggle = object->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->OnValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    Tap({270, 480});
    Tap({270, 480});
    toggle->Interactable = false;
    Tap({270, 480});
    // The first report is true, so the toggle starts off. The third tap neither flips it nor
    // raises the event.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Icons, EveryIconIsPaintedWithInk)
{
    SpriteAtlas atlas(512, 512);
    IconSet icons;
    std::string error;
    ASSERT_TRUE(IconSet::Load(std::string(BRAINSQUEEZE_ASSET_DIR) + "/icons.json", icons, error)) << error;
    ASSERT_TRUE(IconPainter::Paint(atlas, icons, &error)) << error;
    for (const char* name : {"coin", "banknote", "taste_blue", "taste_yellow", "taste_green", "taste_giant", "harpoon", "net", "hand",
                             "arrow_up", "arrow_down", "star", "star_empty", "lock", "joystick_base", "joystick_handle"})
    {
        const SpriteRegion* region = atlas.Find(name);
        ASSERT_NE(region, nullptr) << name;
        int opaque = 0;
        for (int y = 0; y < region->Size.y; ++y)
            for (int x = 0; x < region->Size.x; ++x)
                opaque += atlas.PixelAt(name, x, y).a > 150;  // the joystick base is translucent by design
        EXPECT_GT(opaque, region->Size.x * region->Size.y / 20) << name;
    }
    // The coin is gold in the middle, the blue taste is blue.
    glm::u8vec4 coin = atlas.PixelAt("coin", 20, 32);
    EXPECT_GT(coin.r, 200);
    EXPECT_LT(coin.b, 100);
    glm::u8vec4 blue = atlas.PixelAt("taste_blue", 32, 44);
    EXPECT_GT(blue.b, blue.r);
}

TEST_F(UiFixture, BatcherDrawsVisibleGraphicsInFewCommandsAndSkipsHiddenOnes)
{
    auto atlas = std::make_shared<SpriteAtlas>(512, 512);
    IconSet icons;
    std::string error;
    ASSERT_TRUE(IconSet::Load(std::string(BRAINSQUEEZE_ASSET_DIR) + "/icons.json", icons, error)) << error;
    IconPainter::Paint(*atlas, icons);
    world.AddService(atlas);
    for (int i = 0; i < 10; ++i)
        Element("icon", {100.0f + 50.0f * i, 100}, {40, 40})->AddComponent<Image>()->Sprite = "coin";
    GameObject* hidden = Element("hidden", {500, 500}, {100, 100});
    hidden->AddComponent<Image>();
    hidden->AddComponent<CanvasGroup>()->Alpha = 0.0f;
    GameObject* bar = Element("bar", {540, 1500}, {400, 40});
    auto* fill = bar->AddComponent<Image>();
    fill->Type = ImageType::Filled;
    fill->FillAmount = 0.25f;
    GameObject* label = Element("label", {540, 960}, {600, 200});
    label->AddComponent<Text>()->SetText("Lvl: 7");

    UiBatcher batcher;
    batcher.Build(world);
    // Ten icons, the bar and the label's five glyphs: one draw for the canvas, textures per vertex.
    EXPECT_EQ(batcher.QuadCount(), 10u + 1u + 5u);
    ASSERT_EQ(batcher.Commands().size(), 1u);
    EXPECT_EQ(batcher.Vertices().front().Texture, static_cast<float>(UiTexture::Sprites));
    EXPECT_EQ(batcher.Vertices().back().Texture, static_cast<float>(UiTexture::Glyphs));

    // The quarter-filled bar spans a quarter of its width, from the left.
    Rect barRect = bar->GetComponent<RectTransform>()->ScreenRect();
    const auto& vertices = batcher.Vertices();
    size_t barQuad = 10;
    float left = vertices[barQuad * 4].Position.x;
    float right = vertices[barQuad * 4 + 1].Position.x;
    EXPECT_NEAR(left, barRect.Min.x, 0.01f);
    EXPECT_NEAR(right - left, barRect.Size().x * 0.25f, 0.01f);

    // Radial fill makes a fan, not a quad.
    fill->Method = FillMethod::Radial360;
    batcher.Build(world);
    EXPECT_GT(batcher.Indices().size(), (10u + 5u) * 6u + 6u);
}

TEST_F(UiFixture, WorldSpacePanelsFloatWhereTheCameraSeesThem)
{
    GameObject* cameraObject = world.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->FieldOfView = 60.0f;

    GameObject* panelObject = world.CreateGameObject("Floating");
    panelObject->GetTransform().SetPosition({0, 0, 10});
    auto* panel = panelObject->AddComponent<Canvas>();
    panel->Mode = CanvasMode::WorldSpace;
    // Size in panel units; times the scale of 0.01 this is 1 by 0.5 world units, which is why the
    // height expected below is half the width.
    panel->WorldSize = {100, 50};
    panel->WorldScale = 0.01f;  // one world unit wide
    panelObject->AddComponent<RectTransform>()->Stretch();
    panelObject->AddComponent<Image>();
    int clicks = 0;
    panelObject->AddComponent<Button>()->OnClick.Subscribe([&] { ++clicks; });

    UiLayout layout;
    layout.Build(world);
    const UiLayoutEntry* entry = layout.Find(panelObject);
    ASSERT_NE(entry, nullptr);
    // Centred on screen; one unit at 10 units away with a 60 degree view over 960 pixels.
    float expectedWidth = 960.0f / (2.0f * 10.0f * std::tan(glm::radians(30.0f)));
    // At distance 10 the view is 2 * 10 * tan(30), about 11.55 units tall. 960 pixels over that is
    // roughly 83 pixels per unit, so the panel appears about 83 by 42 pixels.
    EXPECT_NEAR(entry->ScreenArea.Center().x, 270.0f, 0.5f);
    EXPECT_NEAR(entry->ScreenArea.Center().y, 480.0f, 0.5f);
    EXPECT_NEAR(entry->ScreenArea.Size().x, expectedWidth, 1.0f);
    EXPECT_NEAR(entry->ScreenArea.Size().y, expectedWidth * 0.5f, 1.0f);

    // Drawn, and under the screen-space canvas of the fixture.
    UiBatcher batcher;
    batcher.Build(world);
    EXPECT_GE(batcher.QuadCount(), 1u);
    // Entries are listed from back to front, so being first means being drawn below the rest.
    EXPECT_EQ(layout.Entries().front().Owner, panel);

    // The fixture's canvas lies above the panel but has no graphic there, so the press passes
    // through to the floating button.
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);

    // Behind the camera there is nothing to show or to press.
    panelObject->GetTransform().SetPosition({0, 0, -10});
    layout.Build(world);
    // The panel gets no entry at all. Projecting a point behind the camera would otherwise mirror
    // it back onto the screen.
    EXPECT_EQ(layout.Find(panelObject), nullptr);
}

TEST_F(UiFixture, SafeAreaShrinksByThePhonesInsets)
{
    EXPECT_EQ(input->SafeAreaMin(), glm::vec2(0.0f));
    EXPECT_EQ(input->SafeAreaMax(), glm::vec2(540.0f, 960.0f));
    // Insets are fractions of the screen size. The first moves the top edge down, 0.06 * 960 =
    // 57.6, and the second lifts the bottom edge, 960 - 0.035 * 960 = 926.4.
    input->SetSafeAreaInsets({0.06f, 0.035f, 0.0f, 0.0f});
    EXPECT_NEAR(input->SafeAreaMin().y, 57.6f, 1e-3f);
    EXPECT_NEAR(input->SafeAreaMax().y, 926.4f, 1e-3f);
    input->SetScreenSize(1080, 1920);  // insets follow the screen
    EXPECT_NEAR(input->SafeAreaMin().y, 115.2f, 1e-3f);
    input->SetSafeAreaInsets({2.0f, -1.0f, 0.0f, 0.0f});  // junk is clamped
    // An inset of 2.0 is held to at most 0.45 of the height, and the negative one counts as zero,
    // which leaves the bottom edge at 1920.
    EXPECT_LE(input->SafeAreaMin().y, 0.45f * 1920.0f);
    EXPECT_EQ(input->SafeAreaMax().y, 1920.0f);
}

// The batcher keeps each text's layout between frames: whatever the quads depend on must still
// show on the next frame, however it was changed.
TEST_F(UiFixture, KeptTextLayoutFollowsEveryChange)
{
    GameObject* label = Element("label", {540, 960}, {600, 200});
    auto* text = label->AddComponent<Text>();
    text->SetText("12");
    // One batcher is used for the whole test on purpose: a new one would have no kept layout that
    // could go stale.
    UiBatcher batcher;
    // Rebuilds and then counts. The other readers look at the vertices of the latest Build, so
    // this has to run after every change before they are used.
    auto glyphs = [&]
    {
        batcher.Build(world);
        return batcher.QuadCount();
    };
    auto firstX = [&] { return batcher.Vertices().front().Position.x; };
    ASSERT_EQ(glyphs(), 2u);
    const float centred = firstX();

    text->Value += "345";  // in place, not through SetText
    EXPECT_EQ(glyphs(), 5u);
    text->Value = "12";
    EXPECT_EQ(glyphs(), 2u);
    // Returning to the old string must restore the old position too, not just the old number of
    // quads.
    EXPECT_FLOAT_EQ(firstX(), centred);

    text->Alignment = TextAlignment::Left;
    glyphs();
    const float left = firstX();
    // The rectangle is 300 pixels wide, so left alignment moves the first glyph by 150 pixels less
    // half the width of the text.
    EXPECT_LT(left, centred - 50.0f);
    // 100 canvas units are 50 pixels at this window's half scale.
    label->GetComponent<RectTransform>()->AnchoredPosition.x += 100.0f;
    glyphs();
    EXPECT_NEAR(firstX(), left + 50.0f, 0.5f) << "the rectangle moved: the text moves with it";

    // Colour does not affect where glyphs go, yet it is stored in the vertices and must be
    // refreshed as well.
    text->Tint = Color(1, 0, 0, 1);
    glyphs();
    EXPECT_FLOAT_EQ(batcher.Vertices().front().Colour.g, 0.0f);
    // Vertices 0 and 1 are the two ends of an edge of the first glyph, so their distance is its
    // width and should double with the font size.
    const float width = batcher.Vertices()[1].Position.x - batcher.Vertices()[0].Position.x;
    text->FontSize *= 2.0f;
    glyphs();
    EXPECT_NEAR(batcher.Vertices()[1].Position.x - batcher.Vertices()[0].Position.x, width * 2.0f, 1.0f);
}

// Canvases are listed as they are enabled, yet draw in sorting order and, on a tie, in the
// order of the hierarchy; a disabled one, or one nested in another, is not drawn on its own.
TEST_F(UiFixture, CanvasesDrawInSortingThenHierarchyOrderWhateverOrderTheyWereEnabled)
{
    auto makeCanvas = [&](const char* name, int order)
    {
        GameObject* object = world.CreateGameObject(name);
        // Deactivated before the Canvas is added, so that adding it does not enable it yet. The
        // test can then enable the canvases in an order of its own choosing.
        object->SetActive(false);
        auto* made = object->AddComponent<Canvas>();
        made->SortingOrder = order;
        object->AddComponent<RectTransform>()->Stretch();
        return object;
    };
    GameObject* first = makeCanvas("First", 0);
    GameObject* second = makeCanvas("Second", 0);
    GameObject* top = makeCanvas("Top", 5);
    GameObject* nestedHolder = Element("Holder", {540, 960}, {100, 100});
    nestedHolder->AddComponent<Canvas>();
    // Enabled in the reverse of the order they were created in; a layout that merely followed
    // enabling would list them backwards.
    top->SetActive(true);
    second->SetActive(true);
    first->SetActive(true);

    UiLayout layout;
    auto ownersInOrder = [&]
    {
        layout.Build(world);
        std::vector<std::string> names;
        // Collapses neighbouring entries of the same canvas into one name. A canvas whose entries
        // were split by another one would appear twice and fail the comparison.
        for (const UiLayoutEntry& entry : layout.Entries())
            if (names.empty() || names.back() != entry.Owner->GetGameObject().Name())
                names.push_back(entry.Owner->GetGameObject().Name());
        return names;
    };
    // The fixture's canvas was made first; the nested one draws as part of it.
    EXPECT_EQ(ownersInOrder(), (std::vector<std::string>{"Canvas", "First", "Second", "Top"}));
    // Missing from the list of owners does not mean missing from the layout: the nested object
    // still gets its entry.
    EXPECT_NE(layout.Find(nestedHolder), nullptr);

    second->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(ownersInOrder(), (std::vector<std::string>{"Canvas", "First", "Top"}));
    second->GetComponent<Canvas>()->SetEnabled(true);
    // Enabled again but moved under First, so it loses its own place in the order because of
    // nesting, not because it is disabled.
    second->GetTransform().SetParent(&first->GetTransform(), false);
    EXPECT_EQ(ownersInOrder(), (std::vector<std::string>{"Canvas", "First", "Top"})) << "nested now: drawn inside First";
    // A step follows Destroy before the layout is rebuilt, so the check covers the state after
    // that frame and not the moment in between.
    world.Destroy(top);
    Frame();
    EXPECT_EQ(ownersInOrder(), (std::vector<std::string>{"Canvas", "First"}));
}

TEST_F(UiFixture, InputFieldFiltersByContentTypeAndLimit)
{
    struct Case
    {
        InputContentType Type;
        int Limit;
        const char* Typed;
        const char* Kept;
    };
    const Case cases[] = {
        {InputContentType::Standard, 0, "a\tb c", "ab c"},   {InputContentType::IntegerNumber, 0, "-1-2a3", "-123"},
        {InputContentType::IntegerNumber, 0, "4-", "4"},     {InputContentType::DigitsOnly, 0, "-12 a3", "123"},
        {InputContentType::DigitsOnly, 4, "258071", "2580"}, {InputContentType::Standard, 3, "日本語です", "日本語"},
    };
    GameObject* object = Element("field", {540, 960}, {400, 100});
    object->AddComponent<Image>();
    auto* field = object->AddComponent<InputField>();
    Frame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Typed);
        field->ContentType = c.Type;
        field->CharacterLimit = c.Limit;
        field->SetText("");
        Tap({270, 480});
        input->PushText(c.Typed);
        Frame();
        EXPECT_EQ(field->GetText(), c.Kept);
    }
}

// A finger opens the field's digit pad (the mouse does not); its keys type, delete and end the
// edit, presses on the pad keep the field focused, and the label shows a mask and a blinking caret.
TEST_F(UiFixture, DigitPadTypesIntoTheFieldAFingerFocused)
{
    GameObject* object = Element("field", {540, 1500}, {400, 100});
    object->AddComponent<Image>();
    auto* field = object->AddComponent<InputField>();
    field->ContentType = InputContentType::DigitsOnly;
    field->CharacterLimit = 2;
    field->Password = true;
    auto* label = Element("label", {540, 1300}, {400, 100})->AddComponent<Text>();
    GameObject* padObject = Element("pad", {540, 600}, {900, 400});
    padObject->AddComponent<Image>();
    auto* pad = padObject->AddComponent<DigitPad>();
    const char* keys[] = {"1", "2", "backspace", "done"};
    for (int i = 0; i < 4; ++i)
    {
        GameObject* key = Element(keys[i], {100.0f + 200.0f * static_cast<float>(i), 200}, {180, 180}, padObject);
        key->AddComponent<Image>();
        key->AddComponent<DigitPadKey>()->Key = keys[i];
    }
    padObject->SetActive(false);
    field->SetTextComponent(label);
    field->SetDigitPad(pad);
    Frame();
    const glm::vec2 fieldAt{270, 210};
    auto key = [](int i) { return glm::vec2((190.0f + 200.0f * static_cast<float>(i)) / 2.0f, 660.0f); };
    auto fingerTap = [&](glm::vec2 at)
    {
        input->PushPointer(PointerPhase::Down, at, 1);
        Frame();
        input->PushPointer(PointerPhase::Up, at, 1);
        Frame();
    };

    Tap(fieldAt);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(padObject->ActiveSelf());  // a mouse: there are keys to type on
    EXPECT_EQ(label->GetText(), InputField::Caret);
    fingerTap(fieldAt);
    ASSERT_TRUE(padObject->ActiveSelf());
    for (int i : {0, 1, 2, 1, 0})  // 1, 2, delete, 2, then 1 past the limit
        fingerTap(key(i));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->GetText(), "12");
    EXPECT_EQ(field->DisplayedText().substr(0, 2), "**");

    // The caret blinks in real time: off after half a blink, back on after a whole one.
    EXPECT_TRUE(field->CaretVisible());
    world.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 45; ++i)
        Frame();
    EXPECT_FALSE(field->CaretVisible());
    EXPECT_EQ(label->GetText(), "**");
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_TRUE(field->CaretVisible());
    world.GetTime().SetTimeScale(1.0f);

    std::string ended;
    field->OnEndEdit.Subscribe([&](const std::string& value) { ended = value; });
    fingerTap(key(3));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(padObject->ActiveSelf());
    EXPECT_EQ(ended, "12");
    EXPECT_EQ(label->GetText(), "**");
}
