// Scenarios for the component lifecycle, activation, deferred destroy and liveness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
// Shared by the recorders of a whole test, so one list shows the order of hooks across objects.
// Being a global it survives from test to test, which is why the fixture clears it before each
// one.
std::vector<std::string> g_log;

// Turns each lifecycle hook into a "tag.Hook" entry in g_log, for example "a.Awake". Distinct tags
// are what let an expectation tell two recorders apart.
class Recorder : public Behaviour {
public:
    std::string tag = "r";
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { g_log.push_back(tag + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_log.push_back(tag + ".Quit"); }
};

// The tag is set in the callback given to AddComponent, not on the returned reference, because on
// an active object Awake and OnEnable are logged before AddComponent returns. Setting it
// afterwards would record them as "r.Awake" and "r.OnEnable".
Recorder& AddRecorder(GameObject& g, std::string tag) {
    return g.AddComponent<Recorder>([&](Recorder& r) { r.tag = std::move(tag); });
}

// Overrides no hook and so logs nothing; it only gives the find and count test a type of its own
// to look for.
class Idle : public Behaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Fixes the step length that the frame times in these tests are chosen against: 0.02 makes
        // one step due, while 0.001 stays well below a step and keeps FixedUpdate out of the log.
        Time::SetFixedDeltaTime(0.02f);
    }
    // Hands over the entries gathered since the last call and leaves the log empty, so each
    // expectation covers just the hooks run in between. Calling it without using the result
    // discards setup noise.
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }
    World world;
};
using V = std::vector<std::string>;
} // namespace

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrderAcrossTheFirstFrames) {
    GameObject& g = GameObject::Create("a");
    AddRecorder(g, "a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    world.Frame(0.02); // one physics step is due
    EXPECT_EQ(Take(), (V{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    world.Frame(0.01); // no step: 0.01 accumulated
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
    world.Frame(0.03); // 0.04 accumulated: two steps
    EXPECT_EQ(Take(), (V{"a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Destroy(g);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred";
    // The two steps before used up the accumulated 0.04, so 0.001 brings no FixedUpdate. The
    // doomed object still gets its Update and LateUpdate in this frame, and OnDisable and
    // OnDestroy follow after them.
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnFirstActivationParentFirst) {
    GameObject& parent = GameObject::Create("p");
    // Must come before the child and the components are added: both objects are then inactive in
    // the hierarchy from the start, and adding recorders runs no hook at all.
    parent.SetActive(false);
    GameObject& child = GameObject::Create("c", &parent.GetTransform());
    AddRecorder(parent, "p");
    AddRecorder(child, "c1");
    Recorder& disabled = child.AddComponent<Recorder>([](Recorder& r) {
        r.tag = "c2";
        // Disabled inside the callback, before any hook can run. This separates the two
        // conditions: Awake needs only an active object, whereas OnEnable and Start also need the
        // component to be enabled.
        r.SetEnabled(false);
    });
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    // One call wakes the whole subtree: the parent's component first, then the child's in the
    // order they were added, with Awake and OnEnable paired per component. c2 gets Awake alone.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "c1.Awake", "c1.OnEnable", "c2.Awake"}));
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"p.Start", "c1.Start", "p.Update", "c1.Update", "p.LateUpdate", "c1.LateUpdate"}));
    // Enabling on an active object runs OnEnable at once, but Start waits for the next frame,
    // where it comes ahead of all the Updates.
    disabled.SetEnabled(true);
    EXPECT_EQ(Take(), (V{"c2.OnEnable"}));
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"c2.Start", "p.Update", "c1.Update", "c2.Update", "p.LateUpdate", "c1.LateUpdate",
                         "c2.LateUpdate"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c1.OnDisable", "c2.OnDisable"}));
    world.Frame(0.001);
    EXPECT_TRUE(Take().empty());
    // Re-activation: no second Awake or Start.
    parent.SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable", "c1.OnEnable", "c2.OnEnable"}));
}

TEST_F(LifecycleTest, ChildStaysInactiveUnderAnInactiveParentAndReparentingCascades) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    b.SetActive(false);
    AddRecorder(a, "a");
    Take();
    // Moving under an inactive parent disables the component immediately, without a frame in
    // between. The object's own flag stays true, so detaching it again is enough to bring OnEnable
    // back.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_TRUE(a.IsActiveSelf());
    EXPECT_FALSE(a.IsActiveInHierarchy());
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    a.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (V{"a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadEmptyAfterwards) {
    GameObject& g = GameObject::Create("g");
    GameObject& child = GameObject::Create("child", &g.GetTransform());
    Recorder& r = AddRecorder(child, "c");
    Ref<GameObject> ref(&g);
    Ref<Recorder> cref(&r);
    Ref<GameObject> childRef(&child);
    world.Frame(0.001);
    // Destroying the root also marks its child, as IsDestroying shows below. Object, child and the
    // child's component all stay reachable until the next Frame has finished.
    Destroy(g);
    Destroy(g); // twice is harmless
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    EXPECT_TRUE(child.IsDestroying());
    world.Frame(0.001);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // A new object may reuse the slot but not the generation.
    GameObject& fresh = GameObject::Create("fresh");
    EXPECT_FALSE(ref);
    // The ids must differ even if both objects occupied the same slot; otherwise the old ref would
    // come back to life pointing at an unrelated object.
    EXPECT_NE(Ref<GameObject>(&fresh).Id(), ref.Id());
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    GameObject& g = GameObject::Create("g");
    Recorder& r = AddRecorder(g, "r");
    Ref<Recorder> ref(&r);
    Take();
    // Destroyed before its first frame, so Start, Update and LateUpdate are all skipped. Awake and
    // OnEnable have already run, and their counterparts OnDisable and OnDestroy are still
    // delivered.
    Destroy(r);
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"r.OnDisable", "r.OnDestroy"})) << "a component on its way out is not started";
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.GetComponent<Recorder>(), nullptr);
    world.Frame(0.001);
    EXPECT_TRUE(Take().empty());
}

// OnDestroy is the counterpart of Awake: a component that never woke has nothing to undo, so it
// disappears without any hook.
TEST_F(LifecycleTest, NeverActivatedComponentsGetNoOnDestroy) {
    GameObject& g = GameObject::Create("g");
    g.SetActive(false);
    AddRecorder(g, "r");
    Destroy(g);
    world.Frame(0.001);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DeactivatingFromInsideUpdateStopsLaterHooksOfThatObject) {
    struct Deactivator : Behaviour {
        GameObject* target = nullptr;
        void Update() override { target->SetActive(false); }
    };
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    // The deactivator sits on the object created first, so its Update runs before b's. By then
    // b.Start has run in the same frame, which leaves b.Start and b.OnDisable as the whole log.
    a.AddComponent<Deactivator>([&](Deactivator& d) { d.target = &b; });
    AddRecorder(b, "b");
    Take();
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"b.Start", "b.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            // Without this guard a second "late" object would appear in the next frame and its
            // Awake and OnEnable would mix into the log.
            if (done) return;
            done = true;
            AddRecorder(GameObject::Create("late"), "late");
        }
    };
    GameObject::Create("s").AddComponent<Spawner>();
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"late.Awake", "late.OnEnable"}));
    world.Frame(0.001);
    EXPECT_EQ(Take(), (V{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ApplicationNotificationsAndQuit) {
    GameObject& a = GameObject::Create("a");
    AddRecorder(a, "a");
    GameObject& off = GameObject::Create("off");
    AddRecorder(off, "off");
    // Deactivated after it woke, so it is awake but disabled. It therefore hears neither pause nor
    // quit and gets no second OnDisable, yet it still receives OnDestroy at quit.
    off.SetActive(false);
    Take();
    world.NotifyApplicationPause(true);
    world.NotifyApplicationPause(false);
    EXPECT_EQ(Take(), (V{"a.Pause", "a.Resume"}));
    Ref<GameObject> ref(&a);
    // Quitting tears the objects down within this call, so the ref reads empty without another
    // Frame.
    world.NotifyApplicationQuit();
    EXPECT_EQ(Take(), (V{"a.Quit", "a.OnDisable", "a.OnDestroy", "off.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindAndCountSkipInactiveObjects) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Idle>();
    GameObject& b = GameObject::Create("b");
    Idle& second = b.AddComponent<Idle>();
    EXPECT_EQ(world.CountObjectsOfType<Idle>(), 2);
    a.SetActive(false);
    EXPECT_EQ(world.FindFirstObjectOfType<Idle>(), &second);
    EXPECT_EQ(world.CountObjectsOfType<Idle>(), 1);
    b.SetActive(false);
    EXPECT_EQ(world.FindFirstObjectOfType<Idle>(), nullptr);
}

TEST_F(LifecycleTest, HierarchyPosesAndSiblingOrder) {
    GameObject& parent = GameObject::Create("parent");
    Transform& p = parent.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child", &p);
    Transform& c = child.GetTransform();
    // The parent's 90 degree yaw turns its forward axis z onto world x, and its scale of 2 doubles
    // the offset: 10 + 2 * 1 = 12 on x and 0 on z.
    c.SetLocalPosition({0, 0, 1}); // one unit forward of the parent, scaled by 2, turned right
    const glm::vec3 w = c.GetPosition();
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // Keeping the world pose when re-parented.
    c.SetParent(nullptr, true);
    EXPECT_NEAR(c.GetPosition().x, 12, 1e-4);
    // With no parent left to supply it, the scale of 2 moves into the child's own local scale.
    // Attaching it again with the pose kept must reverse this, giving local z = 1.
    EXPECT_NEAR(c.GetLocalScale().x, 2, 1e-4);
    c.SetParent(&p, true);
    EXPECT_NEAR(c.GetLocalPosition().z, 1, 1e-4);
    GameObject& second = GameObject::Create("second", &p);
    // Moving second to index 0 pushes child to index 1, so both ends of the reordering are
    // checked.
    second.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &second.GetTransform());
    EXPECT_EQ(c.GetSiblingIndex(), 1);
    EXPECT_EQ(p.Find("child"), &c);
    EXPECT_EQ(p.Find("missing"), nullptr);
    // A cycle is refused.
    p.SetParent(&c);
    EXPECT_EQ(p.GetParent(), nullptr);
}
