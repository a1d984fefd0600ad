#include "app/FramePresenter.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hud/LevelUI.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorAnimator.h"
#include "game/production/ExtractorsController.h"
#include "game/services/AnalyticsHelper.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// The shipped first level with every machine bought and fed caught zombies through the collector,
// drawn offscreen mid-cycle: the tanks are filling and the machines move. PRODUCTION_SCREENSHOT
// names a file to keep the picture.
TEST(MachinesScreenshot, FedMachinesAreDrawnMidCycleWithFillingTanks)
{
    AnalyticsHelper::ResetForNewRun();
    FramePresenter presenter;
    std::string error;
    // A computer that cannot draw offscreen skips the test instead of failing it.
    if (!presenter.StartOffscreen(&error))
        GTEST_SKIP() << "no offscreen GL here: " << error;
    Engine::RuntimeOptions options;
    options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
    options.Seed = 3;
    Engine::Runtime runtime(options);
    ASSERT_TRUE(runtime.Start(
        &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
        << error;
    for (int i = 0; i < 120; ++i)
        runtime.Frame(1.0f / 60.0f);
    SceneController* hub = SceneController::InstanceOrNull();
    ASSERT_NE(hub, nullptr);
    ExtractorsController* machines = hub->ExtractorsController();
    ASSERT_NE(machines, nullptr);
    for (size_t k = 0; k < machines->Extractors().size(); ++k)
    {
        // A purchase puts the next machine's full price into this field, so it has to be zeroed
        // again on every pass.
        SLS::Data()->UpgradeData.CurrentExtractorPrice.SetValue(0);
        machines->UnlockExtractor();
    }
    // There may be no pop-up; if there is one, it would otherwise cover the machines in the
    // picture.
    if (PopUpUI* popUp = LevelUI::Instance()->NewLevelUI())
        popUp->HideInstant();
    hub->Player()->GetTransform().SetPosition({-2.0f, 0.0f, -0.5f});
    // One slot, refilled for each drop, so zombies enter the collector one by one: two for each
    // machine, in that machine's own taste.
    std::vector<Zombie*> drop(1);
    for (const auto& held : machines->Extractors())
        for (int i = 0; i < 2; ++i)
        {
            drop[0] = hub->ZombieManager()->SpawnZombie(held.Get()->ExtractedTaste());
            ASSERT_NE(drop[0], nullptr);
            drop[0]->Kill();
            hub->Collector()->DropZombies(drop);
        }
    // Fall-in, the rides and half the processing of the first ones.
    for (int i = 0; i < 60 * 7; ++i)
        runtime.Frame(1.0f / 60.0f);
    ExtractorAnimator* first = machines->GetExtractor(0)->Animator();
    EXPECT_TRUE(first->IsWorking());
    // The weight falls as a tank fills, so the constant for least progress is the larger number
    // and a half-filled tank lies between the two.
    EXPECT_LT(first->TankWeight(), ExtractorAnimator::minProgressBlendShape) << "the tanks have begun to fill";
    EXPECT_GT(first->TankWeight(), ExtractorAnimator::maxProgressBlendShape);

    presenter.Draw(runtime.GetWorld(), runtime.GetInput().ScreenWidth(), runtime.GetInput().ScreenHeight());
    EXPECT_EQ(presenter.TakeErrors(), "");
    // The process id keeps test runs at the same time from writing to one file.
    std::filesystem::path shot = std::filesystem::temp_directory_path() / ("machines-shot-" + std::to_string(::getpid()) + ".png");
    if (const char* keep = std::getenv("PRODUCTION_SCREENSHOT"))
        shot = keep;
    ASSERT_TRUE(presenter.SaveScreenshot(shot.string(), &error)) << error;
    // Only a rough sign that a real picture was written; its content is not compared.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    // A picture written to a path the caller named is kept.
    if (std::getenv("PRODUCTION_SCREENSHOT") == nullptr)
        std::filesystem::remove(shot);
}
