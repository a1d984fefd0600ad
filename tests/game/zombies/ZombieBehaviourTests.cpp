#include "tests/game/zombies/ZombieFixture.h"

#include <functional>

namespace
{
    class ZombieBehaviourTest : public ZombieFixture
    {
    protected:
        glm::vec3 Far() const { return {25, 0, 25}; }
        glm::vec3 InSight() { return First()->GetTransform().Position() + glm::vec3(-1.5f, 0, 1.0f); }
    };

    using State = ZombieBehaviour::BehaviourState;
}

// Every row starts with the player far away and a wandering zombie.
TEST_F(ZombieBehaviourTest, SightAndGrassDecideWhetherTheZombieChases)
{
    enum class Step
    {
        Open,   // into sight, in the open
        Grass,  // into grass inside the sight
        Away,   // out of sight
        Catch,  // the zombie is caught
    };
    struct Case
    {
        const char* Name;
        std::vector<Step> Steps;
        State Expected;
        bool Alarm;
        bool Question;
    };
    const Case cases[] = {
        {"seen in the open", {Step::Open}, State::Hunting, true, false},
        {"crouching in grass is not chased", {Step::Grass}, State::Idle, false, false},
        {"leaving the grass in sight starts the chase", {Step::Grass, Step::Open}, State::Hunting, true, false},
        {"hiding in grass ends the chase", {Step::Open, Step::Grass}, State::Idle, false, true},
        {"leaving sight ends the chase", {Step::Open, Step::Away}, State::Idle, false, true},
        {"back in sight after a lost trail", {Step::Open, Step::Away, Step::Open}, State::Hunting, true, false},
        {"hidden, then out of sight", {Step::Grass, Step::Away}, State::Idle, false, true},
        {"caught while chasing", {Step::Open, Step::Catch}, State::Dead, false, false},
        {"a caught zombie ignores every later sight event",
         {Step::Catch, Step::Open, Step::Away, Step::Open, Step::Grass},
         State::Dead,
         false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        StartLevel();
        Zombie* zombie = First();
        ZombieUI* ui = zombie->GetZombieUI();
        ASSERT_EQ(StateOf(zombie), State::Idle);
        for (Step step : c.Steps)
        {
            switch (step)
            {
            case Step::Open:
                PlaceAt(InSight());
                break;
            case Step::Grass:
                IntoGrassInSight();
                break;
            case Step::Away:
                PlaceAt(Far());
                break;
            case Step::Catch:
                zombie->Kill();
                Run(0.1f);
                break;
            }
        }
        EXPECT_EQ(StateOf(zombie), c.Expected);
        Run(0.3f);  // icons finish popping in or out
        EXPECT_EQ(Shown(ui->AlarmIcon()), c.Alarm);
        EXPECT_EQ(Shown(ui->QuestionIcon()), c.Question);
        TearDown();
    }
}

TEST_F(ZombieBehaviourTest, AChaseTurnsToFaceFirstThenFollowsThePlayer)
{
    StartLevel();
    Zombie* zombie = First();
    glm::vec3 facingBefore = zombie->GetTransform().Forward();
    PlaceAt(InSight());
    ASSERT_EQ(StateOf(zombie), State::Hunting);
    Engine::NavMeshAgent* agent = zombie->Behaviour()->Movement()->Agent();
    EXPECT_TRUE(agent->IsStopped()) << "halts while turning";
    Run(0.4f);
    glm::vec3 toPlayer = player->GetTransform().Position() - zombie->GetTransform().Position();
    toPlayer.y = 0.0f;
    EXPECT_GT(glm::dot(zombie->GetTransform().Forward(), glm::normalize(toPlayer)), 0.95f);
    EXPECT_LT(glm::dot(facingBefore, glm::normalize(toPlayer)), 0.9f) << "the turn was needed";
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_LT(glm::distance(agent->Destination(), player->GetTransform().Position()), 0.6f) << "heading for the player";
    EXPECT_FLOAT_EQ(agent->Speed(), 0.0f);  // this fixture's hunting speed
}

TEST_F(ZombieBehaviourTest, ALostTrailShowsTheQuestionMarkForItsDuration)
{
    StartLevel();
    Zombie* zombie = First();
    ZombieUI* ui = zombie->GetZombieUI();
    PlaceAt(InSight());
    Run(0.5f);
    PlaceAt({25, 0, 25});  // takes 0.1 s
    float duration = zombie->Behaviour()->QuestionMarkDuration();
    Run(duration - 0.2f);
    EXPECT_TRUE(Shown(ui->QuestionIcon()));
    EXPECT_FALSE(Shown(ui->AlarmIcon()));
    Run(0.1f + 0.25f + 0.1f);  // past the duration and the shrink
    EXPECT_FALSE(Shown(ui->QuestionIcon()));
}

TEST_F(ZombieBehaviourTest, CatchingRemovesTheSightAndShrinksTheAlertZoneAway)
{
    StartLevel();
    Zombie* zombie = First();
    PlaceAt(InSight());
    ASSERT_EQ(StateOf(zombie), State::Hunting);
    zombie->Kill();
    EXPECT_FALSE(zombie->Behaviour()->SightTrigger()->ActiveSelf());
    EXPECT_FALSE(zombie->Behaviour()->Movement()->Agent()->Enabled());
    Engine::GameObject* alert = zombie->Behaviour()->AlertZone();
    Run(0.15f);
    EXPECT_TRUE(alert->ActiveSelf());
    EXPECT_LT(alert->GetTransform().LocalScale().x, 1.0f);
    Run(0.15f);
    EXPECT_FALSE(alert->ActiveSelf());
    EXPECT_EQ(alert->GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(zombie->GetGameObject().Layer(), 0) << "moved to Default, out of the hunters' sight";
}

TEST_F(ZombieBehaviourTest, BitesLandAfterTheSwingAtMostOnceACooldownEvenIfCaughtMeanwhile)
{
    StartLevel();
    Zombie* zombie = Alone();
    auto* health = player->GetComponent<PlayerHealthController>();
    const int full = health->CurrentHealth();
    // Close enough to be in reach.
    PlaceAt(zombie->GetTransform().Position() + glm::vec3(0.3f, 0, 0.3f));  // 0.1 s: the swing has started
    ASSERT_EQ(StateOf(zombie), State::Hunting);
    EXPECT_EQ(health->CurrentHealth(), full) << "the bite waits for the swing";
    Run(0.2f);
    EXPECT_EQ(health->CurrentHealth(), full - 1);
    Run(1.5f);
    EXPECT_EQ(health->CurrentHealth(), full - 1) << "cooling down";
    Run(0.35f);  // the second swing has started (2 s after the first), its bite not yet landed
    zombie->Kill();
    SendAway(0);  // the replacement spawned on the same marker goes away too
    EXPECT_EQ(health->CurrentHealth(), full - 1);
    Run(0.3f);
    EXPECT_EQ(health->CurrentHealth(), full - 2) << "a bite already swung lands although the zombie was caught";
    Run(3.0f);
    EXPECT_EQ(health->CurrentHealth(), full - 2) << "a caught zombie bites no more";
}
