/*
 * Tests when a World calls a component's callbacks as objects are created, activated, moved to
 * another parent, enabled and disabled. Recorders write into a shared journal, and tests compare
 * all of it or the part after a mark. Awake and OnEnable can run at once inside AddComponent or
 * SetActive, while Start and the frame callbacks wait for Step. A Step is 1/60 s but a physics
 * step is 0.02 s, so some frames have no FixedUpdate.
 */
#include "tests/engine/core/Recorder.h"
#include "tests/engine/core/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using Journal = std::vector<std::string>;

namespace
{
    class LifecycleTest : public WorldFixture
    {
    protected:
        // The objects write into the journal as they go, so they must go first.
        ~LifecycleTest() override { world.DestroyAll(); }

        // Adds no Recorder: the tests choose when a component arrives, because the object's state
        // at that moment decides whether Awake runs at once.
        GameObject* Make(const std::string& name, GameObject* parent = nullptr)
        {
            GameObject* object = world.CreateGameObject(name);
            if (parent != nullptr)
                object->GetTransform().SetParent(&parent->GetTransform(), false);
            return object;
        }

        // Journal entries written since the mark.
        Journal Since(size_t mark) const { return Journal(journal.begin() + static_cast<std::ptrdiff_t>(mark), journal.end()); }

        Journal journal;
    };

    // A routine that notes when it starts and when its wait is over.
    class Waiter : public Component
    {
    public:
        bool Began = false;
        bool Finished = false;
        // Start runs once in a component's life, so reactivating the object does not begin a
        // second wait that could set Finished.
        void Start() override { StartRoutine(Wait()); }

    private:
        Routine Wait()
        {
            Began = true;
            co_await WaitSeconds{0.5f};
            Finished = true;
        }
    };
}

TEST_F(LifecycleTest, CallsRunInOrderWithStartBeforeTheFirstUpdate)
{
    GameObject* object = Make("A");
    object->AddComponent<Recorder>(&journal);
    // Both calls were made inside AddComponent, before any Step.
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));

    // 1/60 s is less than one 0.02 s physics step: no FixedUpdate on the first frame.
    Step();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));

    size_t mark = journal.size();
    // Time is now 2/60 s, about 0.033, so one physics step has come due, and it runs ahead of
    // Update.
    Step();
    EXPECT_EQ(Since(mark), (Journal{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame)
{
    GameObject* spawner = Make("Spawner");
    auto* recorder = spawner->AddComponent<Recorder>(&journal);
    recorder->RecordFrames = false;
    GameObject* late = Make("Late");
    // Adds the component while the world is in the middle of its updates: Awake has to run
    // straight away, but the new component must not join the current frame.
    recorder->UpdateAction = [&](Recorder& self)
    {
        late->AddComponent<Recorder>(&journal);
        self.UpdateAction = nullptr;
    };
    Step();
    size_t mark = journal.size();
    EXPECT_EQ(Recorder::Count(journal, "Late.Awake"), 1);
    EXPECT_EQ(Recorder::Count(journal, "Late.Update"), 0);
    EXPECT_EQ(Recorder::Count(journal, "Late.LateUpdate"), 0);

    Step();
    // Start comes before the first FixedUpdate too, not just before the first Update.
    EXPECT_EQ(Since(mark), (Journal{"Late.Start", "Late.FixedUpdate", "Late.Update", "Late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectIsNotAwokenUntilActivated)
{
    struct Case
    {
        const char* Name;
        int Depth;  // how far above the component the inactive object sits
    };
    const Case cases[] = {{"object itself", 0}, {"parent", 1}, {"grandparent", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // All cases share one fixture, so the previous one is cleared away. The order matters:
        // objects write to the journal as they are destroyed, so it is emptied afterwards.
        world.DestroyAll();
        journal.clear();

        // With depth 0 the chain has one object, which is both top and holder; depth 2 gives Top,
        // Level0 and Level1.
        std::vector<GameObject*> chain{Make("Top")};
        for (int i = 0; i < c.Depth; ++i)
            chain.push_back(Make("Level" + std::to_string(i), chain.back()));
        GameObject* top = chain.front();
        GameObject* holder = chain.back();
        // Must come before AddComponent, which would otherwise wake the component on the spot.
        top->SetActive(false);
        holder->AddComponent<Recorder>(&journal, "C");
        Step(3);
        EXPECT_TRUE(journal.empty());
        EXPECT_FALSE(holder->ActiveInHierarchy());

        top->SetActive(true);
        EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable"}));
        Step();
        std::erase(journal, "C.FixedUpdate");  // whether this frame has a physics step does not matter here
        EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate"}));
    }
}

TEST_F(LifecycleTest, ChildMovedUnderInactiveParentIsDisabled)
{
    GameObject* parent = Make("Parent");
    parent->SetActive(false);
    GameObject* child = Make("Child");
    child->AddComponent<Recorder>(&journal);
    Step();
    size_t mark = journal.size();

    // The child's own flag stays on; the inactive parent alone turns it off, and OnDisable runs
    // inside SetParent without waiting for a Step.
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Since(mark), (Journal{"Child.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivationDisablesTheWholeSubtreeAndEndsItsRoutines)
{
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* grandchild = Make("Grandchild", child);
    for (GameObject* object : {root, child, grandchild})
        object->AddComponent<Recorder>(&journal)->RecordFrames = false;
    auto* waiter = grandchild->AddComponent<Waiter>();
    // Five frames are about 0.083 s, well inside the 0.5 s wait, so the routine is still pending
    // when the root is switched off.
    Step(5);
    ASSERT_TRUE(waiter->Began);
    ASSERT_EQ(world.Routines().RunningCount(), 1u);

    size_t mark = journal.size();
    root->SetActive(false);
    // Parents come before children here, whereas destruction takes the children first.
    EXPECT_EQ(Since(mark), (Journal{"Root.OnDisable", "Child.OnDisable", "Grandchild.OnDisable"}));
    EXPECT_FALSE(waiter->IsActiveAndEnabled());
    EXPECT_EQ(world.Routines().RunningCount(), 0u);

    // Well past the routine's wait: the code after it never runs, not even once reactivated.
    Step(120);
    mark = journal.size();
    root->SetActive(true);
    EXPECT_EQ(Since(mark), (Journal{"Root.OnEnable", "Child.OnEnable", "Grandchild.OnEnable"}));
    // A full second, enough for a wait of 0.5 s that had been restarted to run out; Finished
    // staying false rules that out.
    Step(60);
    EXPECT_FALSE(waiter->Finished);
    EXPECT_EQ(Recorder::Count(journal, "Root.Awake"), 1);
    EXPECT_EQ(Recorder::Count(journal, "Grandchild.Start"), 1);
}

TEST_F(LifecycleTest, ReactivatedComponentsUpdateAgain)
{
    GameObject* object = Make("A");
    object->AddComponent<Recorder>(&journal);
    Step();
    size_t mark = journal.size();
    object->SetActive(false);
    Step(3);
    EXPECT_EQ(Since(mark), (Journal{"A.OnDisable"}));

    mark = journal.size();
    object->SetActive(true);
    // World time went on while the object was inactive: four frames make 0.067 s, or three physics
    // steps, and the fifth reaches 0.083 s, so exactly one more is due. Start is not repeated.
    Step();
    EXPECT_EQ(Since(mark), (Journal{"A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SetEnabledTogglesOneComponentOnly)
{
    GameObject* object = Make("A");
    auto* first = object->AddComponent<Recorder>(&journal, "First");
    // Its frame callbacks stay out of the journal, so an entry from Second after the mark would
    // mean that the toggle had reached it as well.
    object->AddComponent<Recorder>(&journal, "Second")->RecordFrames = false;
    Step();

    size_t mark = journal.size();
    first->SetEnabled(false);
    first->SetEnabled(false);  // no second OnDisable
    EXPECT_EQ(Since(mark), (Journal{"First.OnDisable"}));
    EXPECT_FALSE(first->IsActiveAndEnabled());
    EXPECT_TRUE(object->ActiveInHierarchy());
    Step(3);
    EXPECT_EQ(Since(mark), (Journal{"First.OnDisable"}));

    first->SetEnabled(true);
    Step();
    EXPECT_EQ(Since(mark), (Journal{"First.OnDisable", "First.OnEnable", "First.FixedUpdate", "First.Update", "First.LateUpdate"}));
    EXPECT_EQ(Recorder::Count(journal, "First.Start"), 1);
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsEnabled)
{
    GameObject* object = Make("A");
    auto* recorder = object->AddComponent<Recorder>(&journal);
    // OnEnable has already run inside AddComponent, but Start waits for a Step, so disabling now
    // holds it back.
    recorder->SetEnabled(false);
    Step(3);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.OnDisable"}));

    size_t mark = journal.size();
    recorder->SetEnabled(true);
    Step();
    // Stops the test if there are fewer than two entries, which keeps the indexed reads below in
    // range.
    ASSERT_GE(Since(mark).size(), 2u);
    EXPECT_EQ(Since(mark)[0], "A.OnEnable");
    EXPECT_EQ(Since(mark)[1], "A.Start");
}

TEST_F(LifecycleTest, DisabledComponentOnInactiveObjectIsAwokenButNotEnabled)
{
    GameObject* object = Make("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>(&journal);
    recorder->SetEnabled(false);
    EXPECT_TRUE(journal.empty());

    object->SetActive(true);
    Step(2);
    // Activating the object wakes the component even though it is disabled, but OnEnable is left
    // out. With no OnEnable to match, the later deactivation gives no OnDisable either.
    EXPECT_EQ(journal, (Journal{"A.Awake"}));
    object->SetActive(false);
    EXPECT_EQ(journal, (Journal{"A.Awake"}));
}

namespace
{
    class DataOnly : public Component
    {
    };
    class Ticker : public Component
    {
    public:
        int Ticks = 0;
        void Update() override { ++Ticks; }
    };
    // Overrides nothing itself, so its Update can be found only through the base class.
    class InheritedTicker : public Ticker
    {
    };
    class Everything : public Component
    {
    public:
        void FixedUpdate() override {}
        void Update() override {}
        void LateUpdate() override {}
    };
}

// The world walks only the components that override a per-step callback; a type inherits its
// base's override.
TEST_F(LifecycleTest, OnlyComponentsThatOverrideACallbackAreWalkedForIt)
{
    // The callback masks are worked out from the type at compile time, so a wrong one stops the
    // build instead of failing a run.
    static_assert(Component::CallbacksOf<DataOnly>() == 0);
    static_assert(Component::CallbacksOf<Ticker>() == Component::UpdateCallback);
    static_assert(Component::CallbacksOf<InheritedTicker>() == Component::UpdateCallback);
    static_assert(Component::CallbacksOf<Everything>() == Component::AllCallbacks);

    GameObject* object = world.CreateGameObject("Holder");
    object->AddComponent<DataOnly>();
    auto* inherited = object->AddComponent<InheritedTicker>();
    Step(3);
    EXPECT_EQ(inherited->Ticks, 3);
    // The pointer must not be used after the next Step, which removes the component.
    world.Destroy(inherited);
    Step(2);  // a destroyed updater leaves the walk cleanly
    auto* late = object->AddComponent<Ticker>();
    Step(2);
    // Added between frames, not during one, so it takes part in both of the steps that follow.
    EXPECT_EQ(late->Ticks, 2) << "one added later joins the walk";
}
