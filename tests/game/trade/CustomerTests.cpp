#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/CharacterKit.h"
#include "game/core/units/UnitMovement.h"
#include "game/trade/CustomerUI.h"
#include "game/visuals/CharacterModel.h"
#include "tests/game/trade/TradeFixture.h"

#include <map>

namespace
{
    class Customers : public TradeFixture
    {
    protected:
        std::map<Taste, int> CountByTaste()
        {
            std::map<Taste, int> counts;
            for (Customer* customer : customers->Customers())
                ++counts[customer->TasteRequest()];
            return counts;
        }
    };
}

// Two bought extractors: three customers of each taste, at 0, 1 and 2 s; buying a third brings
// three of its taste at 0, 1 and 2 s after the purchase, queuing at the sell point just opened.
TEST_F(Customers, EachBoughtTasteGetsThreeCustomersOneSecondApart)
{
    StartLevel({.Bought = 2, .InitCustomers = true});
    struct Expect
    {
        float at;
        int perTaste;
    };
    float elapsed = 0.0f;
    for (Expect expect : {Expect{0.3f, 1}, Expect{0.9f, 1}, Expect{1.3f, 2}, Expect{1.9f, 2}, Expect{2.3f, 3}, Expect{5.0f, 3}})
    {
        Run(expect.at - elapsed);
        elapsed = expect.at;
        auto counts = CountByTaste();
        EXPECT_EQ(counts[Taste::Green], expect.perTaste) << "at " << expect.at << " s";
        EXPECT_EQ(counts[Taste::Blue], expect.perTaste) << "at " << expect.at << " s";
        EXPECT_EQ(counts.size(), 2u) << "only bought tastes come";
    }
    for (Customer* customer : customers->Customers())
        EXPECT_EQ(customer->SellPoint(), Point(customer->TasteRequest()));

    level.Buy();
    Run(0.3f);
    EXPECT_EQ(CountByTaste()[Taste::Yellow], 1);
    Run(1.0f);
    EXPECT_EQ(CountByTaste()[Taste::Yellow], 2);
    Run(1.0f);
    EXPECT_EQ(CountByTaste()[Taste::Yellow], 3);
    Run(2.0f);
    EXPECT_EQ(CountByTaste()[Taste::Yellow], 3);
    EXPECT_EQ(Point(Taste::Yellow)->WaitingQueue().size(), 3u);
}

// Three customers queue 1.5 m apart from the origin along its forward direction (each within about
// half a metre: neighbours in a queue keep a little distance); when the head
// has bought and its leave delay is over, the other two move up to 0 and 1.5 m.
TEST_F(Customers, QueuePlacesAreOneAndAHalfMetresApartAndMoveUp)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    customers->Init(sell, nullptr);
    std::vector<Customer*> queue;
    for (int i = 0; i < 3; ++i)
    {
        queue.push_back(customers->SpawnCustomer(Taste::Green));
        Run(0.6f);
    }
    ASSERT_TRUE(RunUntil([&] { return Settled(queue[0]) && Settled(queue[1]) && Settled(queue[2]); }, 15.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Flat(queue[i]->GetTransform().Position(), QueuePlace(Taste::Green, i)), 0.6f) << "customer " << i;
    // Standing customers face the counter.
    for (Customer* customer : queue)
        EXPECT_GT(customer->GetTransform().Forward().z, 0.8f);

    Point(Taste::Green)->AddProduct(MakeBottle(Taste::Green, 10));
    ASSERT_NE(queue[0]->HeldProduct(), nullptr);
    Run(0.8f);  // within the leave delay nobody moves up
    EXPECT_LT(Flat(queue[1]->GetTransform().Position(), QueuePlace(Taste::Green, 1)), 0.6f);
    EXPECT_FALSE(queue[0]->IsLeaving());
    Run(0.6f);
    EXPECT_TRUE(queue[0]->IsLeaving());
    ASSERT_TRUE(RunUntil([&] { return Settled(queue[1]) && Settled(queue[2]); }, 10.0f));
    EXPECT_LT(Flat(queue[1]->GetTransform().Position(), QueuePlace(Taste::Green, 0)), 0.6f);
    EXPECT_LT(Flat(queue[2]->GetTransform().Position(), QueuePlace(Taste::Green, 1)), 0.6f);
    EXPECT_EQ(Point(Taste::Green)->WaitingQueue().size(), 2u);
    EXPECT_TRUE(Point(Taste::Green)->IsWaitingForSupply()) << "the new head asks for the next bottle";
}

// A customer still on its way when the one ahead is served heads for its new place at once,
// without first reaching the old one.
TEST_F(Customers, AWalkingCustomerRetargetsAtOnceWhenTheQueueMovesUp)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    customers->Init(sell, nullptr);
    Customer* head = customers->SpawnCustomer(Taste::Green);
    ASSERT_TRUE(RunUntil([&] { return Point(Taste::Green)->IsWaitingForSupply(); }, 10.0f));
    Customer* second = customers->SpawnCustomer(Taste::Green);
    Run(0.2f);
    Point(Taste::Green)->AddProduct(MakeBottle(Taste::Green, 10));
    ASSERT_NE(head->HeldProduct(), nullptr);
    float closestToOldPlace = 100.0f;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            closestToOldPlace = std::min(closestToOldPlace, Flat(second->GetTransform().Position(), QueuePlace(Taste::Green, 1)));
            return Settled(second);
        },
        10.0f));
    EXPECT_LT(Flat(second->GetTransform().Position(), QueuePlace(Taste::Green, 0)), 0.6f);
    EXPECT_GT(closestToOldPlace, 0.5f) << "it walked to its old place first";
}

// A served customer pays, holds the bottle, leaves after its delay, and at the exit is replaced by a
// new customer of the same taste at the spawn point; the old one goes with the bottle.
TEST_F(Customers, AServedCustomerLeavesAndIsReplacedAtTheExit)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    customers->Init(sell, nullptr);
    Customer* buyer = customers->SpawnCustomer(Taste::Green);
    Point(Taste::Green)->AddProduct(MakeBottle(Taste::Green, 30));
    ASSERT_TRUE(RunUntil([&] { return buyer->HeldProduct() != nullptr; }, 10.0f));
    Engine::Ref<Product> bottle(buyer->HeldProduct());
    Engine::Ref<Customer> gone(buyer);
    EXPECT_EQ(money->Count(), 3) << "a price of 30 pays three banknotes";
    Run(0.6f);
    EXPECT_TRUE(bottle->GetTransform().IsChildOf(&buyer->GetTransform())) << "the bottle is in its hands";
    EXPECT_LT(glm::length(bottle->GetTransform().LocalPosition()), 0.05f);
    const glm::vec3 stood = buyer->GetTransform().Position();
    Run(0.3f);
    EXPECT_LT(Flat(buyer->GetTransform().Position(), stood), 0.05f) << "moved before the leave delay";
    EXPECT_FALSE(buyer->IsLeaving());
    Run(0.3f);
    EXPECT_TRUE(buyer->IsLeaving());

    // The one who left goes back to the pool, switched off, for the next customer to come.
    ASSERT_TRUE(RunUntil([&] { return customers->IdleCount() == 1; }, 15.0f)) << "never reached the exit";
    ASSERT_NE(gone.Get(), nullptr);
    EXPECT_FALSE(gone->GetGameObject().ActiveSelf());
    EXPECT_EQ(bottle.Get(), nullptr) << "the bottle went with its buyer";
    std::vector<Customer*> now = customers->Customers();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->TasteRequest(), Taste::Green);
    EXPECT_LT(Flat(now[0]->GetTransform().Position(), customers->SpawnPoint()), 2.5f);
    EXPECT_EQ(Point(Taste::Green)->WaitingQueue().size(), 1u);
}

// Every customer wears exactly one hat, one T-shirt and one pair of pants, each riding on the
// character's bones; about half wear a bracelet.
TEST_F(Customers, ClothingDrawGivesOneOfEachAndABraceletHalfTheTime)
{
    StartLevel({.Bought = 0, .InitCustomers = false});
    customers->Init(sell, nullptr);
    const int people = 120;
    int bracelets = 0;
    std::map<std::string, int> hatsSeen;
    for (int i = 0; i < people; ++i)
    {
        Engine::GameObject* copy = World().GetService<Engine::SceneManager>()->Instantiate(CustomerPrefab);
        ASSERT_NE(copy, nullptr);
        Frame();  // garments are put on before the first frame
        for (const char* group : {"Hats", "TShirts", "Pants"})
        {
            Engine::Transform* list = copy->GetTransform().Find(std::string("Clothes/") + group);
            ASSERT_NE(list, nullptr) << group;
            int worn = 0;
            for (Engine::Transform* garment : list->Children())
                if (garment->GetGameObject().ActiveSelf())
                {
                    ++worn;
                    if (std::string(group) == "Hats")
                        ++hatsSeen[garment->GetGameObject().Name()];
                }
            EXPECT_EQ(worn, 1) << group << " on customer " << i;
        }
        Engine::Transform* bracelet = copy->GetTransform().Find("Clothes/Bracelet");
        ASSERT_NE(bracelet, nullptr);
        bracelets += bracelet->GetGameObject().ActiveSelf() ? 1 : 0;
        // The worn hat sits on the head bone, so it follows the head.
        Engine::Transform* head = Engine::CharacterKit::FindBone(*copy->GetComponent<CharacterModel>()->Model(), "Head");
        ASSERT_NE(head, nullptr);
        bool hatOnHead = false;
        for (Engine::Transform* piece : head->Children())
            hatOnHead = hatOnHead || piece->GetGameObject().Name() == "Head";
        EXPECT_TRUE(hatOnHead) << "customer " << i << " wears no hat on its head bone";
        World().Destroy(copy);
    }
    EXPECT_GT(bracelets, people * 35 / 100);
    EXPECT_LT(bracelets, people * 65 / 100);
    EXPECT_EQ(hatsSeen.size(), 3u) << "every hat gets drawn";
}

// A customer who left comes back from the pool for the next spawn: the same object, but with
// nothing of its last visit left on it, and it queues, buys and leaves like a new one.
TEST_F(Customers, AReusedCustomerStartsLikeANewOne)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    customers->Init(sell, nullptr);
    Customer* first = customers->SpawnCustomer(Taste::Green);
    ASSERT_NE(first, nullptr);
    // Before its first frame every garment still holds all its pieces.
    std::map<std::string, size_t> piecesOf;
    for (const char* group : {"Hats", "TShirts", "Pants"})
        for (Engine::Transform* garment : first->GetTransform().Find(std::string("Clothes/") + group)->Children())
            piecesOf[garment->GetGameObject().Name()] = garment->Children().size();
    const int32_t firstId = first->GetInstanceID();

    auto serve = [&](Customer* buyer)
    {
        Point(Taste::Green)->AddProduct(MakeBottle(Taste::Green, 30));
        EXPECT_TRUE(RunUntil([&] { return buyer->HeldProduct() != nullptr; }, 15.0f));
        EXPECT_TRUE(RunUntil([&] { return !buyer->GetGameObject().ActiveSelf(); }, 15.0f)) << "never left";
        EXPECT_EQ(customers->IdleCount(), 1u) << "one waits in the pool while its replacement queues";
    };
    serve(first);
    ASSERT_EQ(customers->Customers().size(), 1u);
    Customer* second = customers->Customers()[0];
    EXPECT_NE(second, first) << "the pool was empty when the first one left";
    serve(second);
    ASSERT_EQ(customers->Customers().size(), 1u);
    Customer* again = customers->Customers()[0];
    ASSERT_EQ(again, first) << "the first one comes back from the pool";
    EXPECT_EQ(again->GetInstanceID(), firstId);
    Frame();

    Engine::NavMeshAgent* agent = again->Movement()->Agent();
    Engine::Animator* animator = again->GetComponent<Engine::Animator>();
    struct Check
    {
        const char* what;
        bool holds;
    };
    for (Check check : {
             Check{"active", again->GetGameObject().ActiveInHierarchy()},
             Check{"no bottle in its hands", again->HeldProduct() == nullptr},
             Check{"not leaving", !again->IsLeaving()},
             Check{"queued at its taste's point", again->SellPoint() == Point(Taste::Green)},
             Check{"first in that queue", Point(Taste::Green)->Head() == again},
             Check{"walking to its place", again->IsWalkingToPlace()},
             Check{"no speed left from its last walk", agent != nullptr && glm::length(agent->Velocity()) < 0.5f},
             Check{"its agent is on the mesh", agent != nullptr && agent->IsOnNavMesh()},
             Check{"the high avoidance priority", agent != nullptr && agent->AvoidancePriority() == UnitMovement::HighPriority},
             Check{"near the spawn point", Flat(again->GetTransform().Position(), customers->SpawnPoint()) < 2.5f},
             Check{"no request bubble", !again->CustomerUI()->GetGameObject().ActiveInHierarchy() ||
                                            glm::length(again->CustomerUI()->GetTransform().LocalScale()) < 1e-3f},
             Check{"no rag-doll or rig pose left on the animator",
                   animator != nullptr && !animator->Ragdoll() && animator->RigWeight() == 0.0f},
             Check{"a name with the next number", again->GetGameObject().Name() == "Customer Green №2"},
         })
        EXPECT_TRUE(check.holds) << check.what;

    // Dressed afresh: one garment of each kind, its pieces on the bones, every other garment's
    // pieces back home.
    for (const char* group : {"Hats", "TShirts", "Pants"})
    {
        int worn = 0;
        for (Engine::Transform* garment : again->GetTransform().Find(std::string("Clothes/") + group)->Children())
        {
            const bool on = garment->GetGameObject().ActiveSelf();
            worn += on ? 1 : 0;
            EXPECT_EQ(garment->Children().size(), on ? 0u : piecesOf[garment->GetGameObject().Name()]) << garment->GetGameObject().Name();
        }
        EXPECT_EQ(worn, 1) << group;
    }
    Engine::Transform* head = Engine::CharacterKit::FindBone(*again->GetComponent<CharacterModel>()->Model(), "Head");
    ASSERT_NE(head, nullptr);
    int hats = 0;
    for (Engine::Transform* piece : head->Children())
        hats += piece->GetGameObject().Name() == "Head" ? 1 : 0;
    EXPECT_EQ(hats, 1) << "one hat on the head, none left from the last visit";

    // A note with no free place on the stack is credited as a coin at once.
    auto paid = [&] { return money->Count() + SLS::Data()->Game.Coins.Value(); };
    const int before = paid();
    serve(again);
    EXPECT_EQ(paid(), before + 3) << "pays for a bottle of 30 as a new customer does";
}
