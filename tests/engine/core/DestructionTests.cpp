#include "tests/engine/core/Recorder.h"
#include "tests/engine/core/WorldFixture.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

using namespace Engine;
using Journal = std::vector<std::string>;

namespace
{
    class DestructionTest : public WorldFixture
    {
    protected:
        // The objects write into the journal as they go, so they must go first.
        ~DestructionTest() override { world.DestroyAll(); }

        GameObject* Make(const std::string& name, GameObject* parent = nullptr)
        {
            GameObject* object = world.CreateGameObject(name);
            if (parent != nullptr)
                object->GetTransform().SetParent(&parent->GetTransform(), false);
            auto* recorder = object->AddComponent<Recorder>(&journal);
            // Keeps FixedUpdate, Update and LateUpdate out of the journal, so that tests can
            // compare the remaining entries exactly.
            recorder->RecordFrames = false;
            return object;
        }

        // Copies the entries from index mark to the end; mark must not exceed the journal's size.
        Journal Since(size_t mark) const { return Journal(journal.begin() + static_cast<std::ptrdiff_t>(mark), journal.end()); }

        // A member of the derived fixture, so it is gone before the base's world is; that is why
        // the destructor has to empty the world itself.
        Journal journal;
    };

    // Listens to an event while enabled; the subscription ends with the component.
    class Listener : public Component
    {
    public:
        explicit Listener(Event<>* source) : Source(source) {}
        Event<>* Source;
        int Calls = 0;
        std::function<void(Listener&)> Action;
        void OnEnable() override
        {
            // The handler captures this, so it must not outlive the component. OnDisable sees to
            // that, since an enabled component is disabled before it is destroyed.
            subscription = Subscription(*Source,
                                        [this]
                                        {
                                            ++Calls;
                                            if (Action)
                                                Action(*this);
                                        });
        }
        void OnDisable() override { subscription.Release(); }

    private:
        Subscription subscription;
    };
}

TEST_F(DestructionTest, DestroyIsDeferredButTheObjectReadsAsNoneAtOnce)
{
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child", parent);
    GameObject* killer = Make("Killer");
    Ref<GameObject> parentRef(parent);
    // Taken before the destroy, to show that references into the subtree turn to none along with
    // the one to the parent.
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    Step();

    size_t mark = 0;
    bool checked = false;
    killer->GetComponent<Recorder>()->UpdateAction = [&](Recorder& self)
    {
        // Limits the body to one run: parent and child are raw pointers to objects that are
        // removed in this very frame.
        if (checked)
            return;
        checked = true;
        self.GetWorld().Destroy(parent);
        // Taken after Destroy on purpose: had callbacks run inside that call, they would lie
        // before the mark and the comparison after the step would fail.
        mark = journal.size();
        EXPECT_FALSE(parentRef);
        EXPECT_EQ(parentRef.Get(), nullptr);
        EXPECT_FALSE(childRecorder);
        // The objects still exist until removal, so calling through the raw pointers works here;
        // the component lookup just finds nothing.
        EXPECT_EQ(child->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(parent->GetComponent<Recorder>(), nullptr);
        EXPECT_EQ(self.GetWorld().Find("Child"), nullptr);
        EXPECT_TRUE(child->IsDestroyed());
        EXPECT_EQ(journal.size(), mark);  // nothing runs yet
    };
    Step();
    ASSERT_TRUE(checked);
    // Children go first, each component disabled before it is destroyed.
    EXPECT_EQ(Since(mark), (Journal{"Child.OnDisable", "Child.OnDestroy", "Parent.OnDisable", "Parent.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(DestructionTest, DestroyedObjectSkipsTheRestOfItsFrame)
{
    GameObject* killer = Make("Killer");
    GameObject* victim = Make("Victim");
    victim->GetComponent<Recorder>()->RecordFrames = true;
    Step();
    killer->GetComponent<Recorder>()->UpdateAction = [&](Recorder& self)
    {
        self.GetWorld().Destroy(victim);
        self.UpdateAction = nullptr;
    };
    size_t mark = journal.size();
    // The second frame brings the time to 2/60 s, past one 0.02 s physics step, so the victim's
    // FixedUpdate runs before the killer's Update marks it.
    Step();
    // Victim's Update comes after the killer's in this frame and must not run.
    EXPECT_EQ(Since(mark), (Journal{"Victim.FixedUpdate", "Victim.OnDisable", "Victim.OnDestroy"}));
}

TEST_F(DestructionTest, DestroyedComponentCannotStartRoutines)
{
    GameObject* object = Make("A");
    auto* recorder = object->GetComponent<Recorder>();
    bool ran = false;
    // The flag is passed as a parameter because a coroutine copies its parameters into its own
    // frame, while captures would stay in the lambda object.
    auto body = [](bool* flag) -> Routine
    {
        *flag = true;
        co_await WaitFrame{};
    };
    world.Destroy(object);
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    // The routine is refused, and ran staying false shows that not even the code before its first
    // wait was executed.
    EXPECT_FALSE(recorder->StartRoutine(body(&ran)).IsValid());
    EXPECT_FALSE(ran);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
    Step();
}

TEST_F(DestructionTest, DestroyingOthersFromUpdateIsSafe)
{
    // Each object destroys the next one, some already destroyed, some already updated, and itself last.
    std::vector<Ref<GameObject>> objects;
    // Names are appended, not a literal + a temporary, on which GCC 12 at -O3 warns falsely.
    for (int i = 0; i < 10; ++i)
        objects.emplace_back(Make(std::string("O").append(std::to_string(i))));
    for (int i = 0; i < 10; ++i)
    {
        objects[static_cast<size_t>(i)]->GetComponent<Recorder>()->UpdateAction = [&, i](Recorder& self)
        {
            World& w = self.GetWorld();
            w.Destroy(objects[static_cast<size_t>((i + 1) % 10)].Get());
            w.Destroy(objects[static_cast<size_t>((i + 3) % 10)].Get());
            if (i == 8)
                w.Destroy(&self.GetGameObject());
        };
    }
    Step();
    // In update order: O0 removes O1 and O3, O2 removes O5, O4 removes O7, O6 removes O9, O8 itself.
    std::vector<std::string> alive;
    for (int i = 0; i < 10; ++i)
        if (world.Find(std::string("O").append(std::to_string(i))) != nullptr)
            alive.push_back(std::string("O").append(std::to_string(i)));
    EXPECT_EQ(alive, (std::vector<std::string>{"O0", "O2", "O4", "O6"}));
    EXPECT_EQ(world.ObjectCount(), 4u);
    for (const char* gone : {"O1", "O3", "O5", "O7", "O8", "O9"})
        EXPECT_EQ(Recorder::Count(journal, std::string(gone) + ".OnDestroy"), 1) << gone;
    // The survivors keep aiming at the ones already gone, through references that now read as none.
    Step(3);
    EXPECT_EQ(world.ObjectCount(), 4u);
}

TEST_F(DestructionTest, DestroyingFromAnEventHandlerIsSafe)
{
    Event<> alarm;
    std::vector<Listener*> listeners;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 4; ++i)
    {
        objects.push_back(Make(std::string("L").append(std::to_string(i))));
        listeners.push_back(objects.back()->AddComponent<Listener>(&alarm));
    }
    // The first handler destroys its own object and the listener after it.
    listeners[0]->Action = [&](Listener& self)
    {
        self.GetWorld().Destroy(objects[1]);
        self.GetWorld().Destroy(&self.GetGameObject());
    };
    ASSERT_EQ(alarm.SubscriberCount(), 4u);

    alarm.Invoke();
    EXPECT_EQ(listeners[0]->Calls, 1);
    EXPECT_EQ(listeners[3]->Calls, 1);
    Step();
    // Their subscriptions end with them.
    EXPECT_EQ(alarm.SubscriberCount(), 2u);
    alarm.Invoke();
    EXPECT_EQ(listeners[2]->Calls, 2);
    EXPECT_EQ(listeners[3]->Calls, 2);
    EXPECT_EQ(world.ObjectCount(), 2u);
}

TEST_F(DestructionTest, OnDestroyMayDestroyMoreInTheSameFrame)
{
    GameObject* first = Make("First");
    GameObject* second = Make("Second");
    // Second is marked while removal is already under way, so the world must also pick up what is
    // added meanwhile; otherwise one object would be left after the step.
    first->GetComponent<Recorder>()->DestroyAction = [&](Recorder& self) { self.GetWorld().Destroy(second); };
    world.Destroy(first);
    Step();
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(Recorder::Count(journal, "Second.OnDestroy"), 1);
}

TEST_F(DestructionTest, ComponentDestroyedAloneLeavesItsObjectAlive)
{
    GameObject* object = Make("A");
    auto* extra = object->AddComponent<Recorder>(&journal, "Extra");
    auto* first = object->GetComponent<Recorder>();
    ASSERT_NE(first, extra);
    Step();

    size_t mark = journal.size();
    world.Destroy(extra);
    // A reference made after the destroy reads as none too, not just one taken earlier.
    EXPECT_FALSE(Ref<Recorder>(extra));
    EXPECT_EQ(object->GetComponents<Recorder>(), (std::vector<Recorder*>{first}));
    EXPECT_TRUE(journal.size() == mark);
    Step();
    EXPECT_EQ(Since(mark), (Journal{"Extra.OnDisable", "Extra.OnDestroy"}));
    EXPECT_EQ(object->Components().size(), 1u);
    EXPECT_FALSE(object->IsDestroyed());
    EXPECT_EQ(world.Find("A"), object);

    // The object goes later without calling the removed component again.
    world.Destroy(object);
    Step();
    EXPECT_EQ(Recorder::Count(journal, "Extra.OnDestroy"), 1);
    EXPECT_EQ(Recorder::Count(journal, "A.OnDestroy"), 1);
}

TEST_F(DestructionTest, DestroyingTwiceOrAComponentOfADestroyedObjectCountsOnce)
{
    GameObject* object = Make("A");
    auto* recorder = object->GetComponent<Recorder>();
    world.Destroy(object);
    world.Destroy(object);
    // The component already goes with its object and must not be taken apart a second time.
    world.Destroy(recorder);
    world.Destroy(nullptr);
    Step();
    EXPECT_EQ(Recorder::Count(journal, "A.OnDestroy"), 1);
    EXPECT_EQ(Recorder::Count(journal, "A.OnDisable"), 1);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestructionTest, NeverAwokenComponentsGetNoOnDestroy)
{
    // Built without Make, because the object has to be inactive before the Recorder is added; on
    // an active object Awake would run inside AddComponent.
    GameObject* object = world.CreateGameObject("Sleeper");
    object->SetActive(false);
    object->AddComponent<Recorder>(&journal);
    world.Destroy(object);
    Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestructionTest, AnObjectFreedWithAnEarlierOneOfTheFrameIsNotFreedAgain)
{
    // Both are destroyed this frame, the second one last, and then it is put under the first:
    // freeing the first frees it, so its own turn must pass it by.
    GameObject* before = Make("Before");
    GameObject* first = Make("First");
    GameObject* second = Make("Second");
    GameObject* after = Make("After");
    world.Destroy(first);
    world.Destroy(second);
    second->GetTransform().SetParent(&first->GetTransform(), false);
    Step();
    EXPECT_EQ(Recorder::Count(journal, "First.OnDestroy"), 1);
    EXPECT_EQ(Recorder::Count(journal, "Second.OnDestroy"), 1);
    EXPECT_EQ(world.ObjectCount(), 2u);
    EXPECT_EQ(world.Find("Before"), before);
    EXPECT_EQ(world.Find("After"), after);
}
