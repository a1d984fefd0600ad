/*
 * Exercises a pile of scene components: adding parents them to an origin transform and moves them
 * over time into slots one above another, and removing hands them back unparented where they
 * stand. SetUp builds the scene through a project and runs a frame before it looks the objects up;
 * each test then calls the stack, counts its events and advances time with Run. Places are checked
 * both right after a call and once the motion has settled, so the Run calls between the checks
 * matter.
 */
#include "game/core/triggers/Trigger.h"
#include "game/player/ItemStack.h"
#include "tests/core/ProjectFixture.h"

// Items are plain objects with a component the stack can hold; the anchor sits off the origin.
class ItemStackTest : public ProjectFixture
{
protected:
    void SetUp() override
    {
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"name", "Anchor"}, {"position", {1, 2, 3}}});
        for (int i = 0; i < 6; ++i)
            objects.push_back(
                {{"name", "Item" + std::to_string(i)}, {"position", {5.0 + i, 0, 0}}, {"components", {{{"type", "Trigger"}}}}});
        StartProject({{"objects", objects}});
        Frame();
        stack.origin = Object("Anchor");
        for (int i = 0; i < 6; ++i)
            items.push_back(Object("Item" + std::to_string(i))->GetComponent<Trigger>());
    }
    void TearDown() override
    {
        // The callbacks hold references to counters local to a test body that has already
        // returned, so they go before the project is torn down.
        subscriptions.clear();
        ProjectFixture::TearDown();
    }
    void Count(Engine::Event<>& event, int& counter)
    {
        subscriptions.emplace_back(event, [&counter] { ++counter; });
    }

    ItemStack<Trigger> stack;
    std::vector<Trigger*> items;
    std::vector<Engine::Subscription> subscriptions;
};

TEST_F(ItemStackTest, ItemsJumpOntoThePileUpwardAndTurnOneAfterAnother)
{
    stack.stackedRotation = glm::vec3(0, 90, 0);
    int added = 0, changed = 0;
    Count(stack.OnItemAdded, added);
    Count(stack.OnStackChanged, changed);
    const glm::vec3 start = items[1]->GetTransform().Position();
    stack.AddItems(std::span<Trigger* const>(items.data(), 3));
    EXPECT_EQ(added, 3);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(stack.Count(), 3);
    // This is the next free slot in the anchor's space: three items 0.5 apart give 1.5, while the
    // top item itself settles at 1.0. The anchor stands at (1, 2, 3), so a world position would
    // not match.
    EXPECT_EQ(stack.GetPosition(), glm::vec3(0, 1.5f, 0));
    // Parented keeping its place: the jump starts where the item stood.
    EXPECT_EQ(items[1]->GetTransform().Parent(), &Object("Anchor")->GetTransform());
    EXPECT_LT(glm::distance(items[1]->GetTransform().Position(), start), 1e-4f);
    Run(0.3f);
    // The turns start moveCooldown apart: the third has not begun turning yet.
    EXPECT_GT(std::abs(items[0]->GetTransform().LocalEulerAngles().y), 1.0f);
    EXPECT_LT(std::abs(items[2]->GetTransform().LocalEulerAngles().y), 0.5f);
    // With the 0.3 s above this makes 1.5 s, enough for the last jump and turn to end.
    Run(1.2f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_LT(
            glm::distance(items[static_cast<size_t>(i)]->GetTransform().LocalPosition(), glm::vec3(0, 0.5f * static_cast<float>(i), 0)),
            1e-3f);
        EXPECT_NEAR(items[static_cast<size_t>(i)]->GetTransform().LocalEulerAngles().y, 90.0f, 0.1f);
    }
}

TEST_F(ItemStackTest, OnlyIsFullKnowsTheCapacityAndRemovalsKeepTheRestInPlace)
{
    stack.capacity = 5;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FALSE(stack.IsFull());
        stack.AddItem(items[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(stack.IsFull());
    stack.AddItem(items[5]);  // a sixth is still taken
    EXPECT_EQ(stack.Count(), 6);
    // Lets the jumps finish, so the positions compared below belong to resting items.
    Run(1.0f);

    int removed = 0, changed = 0;
    Count(stack.OnItemRemoved, removed);
    Count(stack.OnStackChanged, changed);
    const glm::vec3 topWorld = items[5]->GetTransform().Position();
    EXPECT_EQ(stack.RemoveItem(), items[5]);
    EXPECT_EQ(items[5]->GetTransform().Parent(), nullptr);
    EXPECT_LT(glm::distance(items[5]->GetTransform().Position(), topWorld), 1e-4f);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(changed, 1);
    // Item 4 keeps its slot, 4 * 0.5 = 2.0, because taking the top item shifts nothing below it.
    EXPECT_LT(glm::distance(items[4]->GetTransform().LocalPosition(), glm::vec3(0, 2.0f, 0)), 1e-3f);

    std::vector<Trigger*> all = stack.RemoveAllItem();
    EXPECT_EQ(all, std::vector<Trigger*>(items.begin(), items.begin() + 5));  // bottom first
    EXPECT_EQ(removed, 2);                                                    // once for the whole pile
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(stack.IsEmpty());
    for (Trigger* item : all)
        EXPECT_EQ(item->GetTransform().Parent(), nullptr);
}
