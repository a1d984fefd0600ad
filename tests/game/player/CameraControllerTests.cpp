#include "game/player/CameraController.h"
#include "tests/core/ProjectFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace
{
    using nlohmann::json;

    class CameraControllerTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            StartProject({{"objects",
                           {{{"name", "CafeTarget"}, {"position", {0, 0, 0}}},
                            {{"name", "HuntTarget"}, {"position", {0, 0, 30}}},
                            {{"name", "Rig"},
                             {"components",
                              {{{"type", "CameraController"},
                                {"cameraHolder", {{"ref", "Holder"}}},
                                {"cafePOV", {{"ref", "CafePOV"}}},
                                {"cafePOVTarget", {{"ref", "CafeTarget"}}},
                                {"huntPOV", {{"ref", "HuntPOV"}}},
                                {"huntPOVTarget", {{"ref", "HuntTarget"}}}}}},
                             {"children",
                              {{{"name", "Holder"}, {"position", {0, 20, -15}}, {"rotation", {42, 0, 0}}},
                               {{"name", "CafePOV"}, {"position", {0, 20, -15}}, {"rotation", {42, 0, 0}}},
                               {{"name", "HuntPOV"}, {"position", {0, 30, -20}}, {"rotation", {60, 0, 0}}}}}}}}});
            Frame();
            camera = Object("Rig")->GetComponent<CameraController>();
            rig = &Object("Rig")->GetTransform();
            holder = &Object("Holder")->GetTransform();
        }

        CameraController* camera = nullptr;
        Engine::Transform* rig = nullptr;
        Engine::Transform* holder = nullptr;
    };
}

TEST_F(CameraControllerTest, TheTargetSwitchesAtOnceWhileTheOffsetBlends)
{
    camera->OnPlayerZoneChanged(Zone::Hunt);
    EXPECT_EQ(camera->CurrentCameraTarget(), Object("HuntTarget"));
    Run(0.5f);
    const float halfway = holder->LocalPosition().y;
    EXPECT_GT(halfway, 20.5f);
    EXPECT_LT(halfway, 29.5f);
    EXPECT_GT(rig->Position().z, 5.0f);  // already chasing the new target
    Run(2.0f);
    EXPECT_NEAR(holder->LocalPosition().y, 30.0f, 1e-3f);
    EXPECT_GT(std::abs(glm::dot(holder->LocalRotation(), Object("HuntPOV")->GetTransform().LocalRotation())), 0.9999f);
    EXPECT_NEAR(rig->Position().z, 30.0f, 0.05f);  // the follow settles on the target without overshooting
}

TEST_F(CameraControllerTest, SwitchingBackWithinTheBlendReversesFromWhereTheHolderWas)
{
    camera->OnPlayerZoneChanged(Zone::Hunt);
    Run(0.5f);
    const float reached = holder->LocalPosition().y;
    camera->OnPlayerZoneChanged(Zone::Cafe);
    Frame();
    EXPECT_LE(holder->LocalPosition().y, reached + 1e-3f);  // no jump to either end
    EXPECT_GT(holder->LocalPosition().y, 20.0f);
    Run(1.1f);
    EXPECT_NEAR(holder->LocalPosition().y, 20.0f, 1e-3f);
    EXPECT_EQ(camera->CurrentCameraTarget(), Object("CafeTarget"));
}
