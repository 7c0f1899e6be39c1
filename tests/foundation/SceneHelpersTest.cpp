// The helpers that act on scene objects: box test, layers, child destruction, activation.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "foundation/GameHelper.h"
#include "foundation/Utils.h"

using namespace eng;

TEST(SceneHelpersTest, IsInsideBoundUsesTheBoxAsPlacedInTheWorld) {
    World world;
    Transform& box = GameObject::Create("box").GetTransform();
    box.SetPosition({10, 0, 0});
    // The scale works along the box's own axes and the turn then lays local x along world z. A
    // point 3.9 away in z is 3.9 / 2 = 1.95 in local x, within the half size of 2, while 4.1 gives
    // 2.05 and is outside.
    box.SetLocalEulerAngles({0, 90, 0});
    box.SetLocalScale({2, 1, 1});
    const glm::vec3 center(0, 0, 0),
        size(4, 2, 2); // local x spans +-2, i.e. +-4 world units along world -z/+z
    const struct {
        glm::vec3 point;
        bool inside;
    } cases[] = {
        {{10, 0, 0}, true},      {{10, 0, 3.9f}, true}, // along the box's scaled, turned x axis
        {{10, 0, -4.1f}, false}, {{13, 0, 0}, false},   // world x is the box's local z (half size 1)
        {{10.9f, 0, 0}, true},   {{10, 1.0f, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::IsInsideBound(c.point, box, center, size), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    // The offset is in local space: the box now spans 1 to 3 along its local z, so its own origin
    // falls outside.
    EXPECT_FALSE(Utils::IsInsideBound({10, 0, 0}, box, {0, 0, 2}, size)) << "the centre offset counts";
    Transform& plain = GameObject::Create("plain").GetTransform();
    EXPECT_FALSE(Utils::IsInsideBound({1, 0, 0}, plain, center, {2, 2, 2})) << "a point on a face is outside";
    EXPECT_TRUE(Utils::IsInsideBound({0.999f, 0, 0}, plain, center, {2, 2, 2}));
}

TEST(SceneHelpersTest, LayersChildrenAndActivation) {
    World world;
    GameObject& root = GameObject::Create("root");
    Transform& r = root.GetTransform();
    for (int i = 0; i < 5; ++i) GameObject::Create("child" + std::to_string(i), &r);
    GameObject::Create("grandchild", r.GetChild(0));

    Utils::SetLayerRecursively(r, "UI");
    EXPECT_EQ(r.GetChild(0)->GetChild(0)->GetGameObject().GetLayer(), Layers::NameToLayer("UI"));
    // Unlike the recursive call, this changes the one object only, so the children keep layer 5
    // from before. An unknown layer name leaves the layer as it was.
    Utils::SetLayer(r, "Ignore Raycast");
    EXPECT_EQ(root.GetLayer(), 2);
    EXPECT_EQ(r.GetChild(1)->GetGameObject().GetLayer(), 5);
    Utils::SetLayer(r, "No Such Layer");
    EXPECT_EQ(root.GetLayer(), 2);

    // The child at the given index gets the opposite of the flag and the others get the flag
    // itself. An index of -1 matches no child, so all of them become active, and a null parent is
    // ignored.
    GameHelper::SetChildActive(&r, true, 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.GetChild(i)->GetGameObject().IsActiveSelf(), i != 2) << i;
    GameHelper::SetChildActive(&r, true, -1);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.GetChild(i)->GetGameObject().IsActiveSelf());
    GameHelper::SetChildActive(nullptr, true, 0);

    std::vector<GameObject*> some{&r.GetChild(3)->GetGameObject(), &r.GetChild(4)->GetGameObject()};
    GameHelper::SetActive(&some, false);
    EXPECT_FALSE(some[1]->IsActiveSelf());
    // The cast gives the null a concrete pointer type; a null list is accepted and changes
    // nothing.
    GameHelper::SetActive(static_cast<std::vector<GameObject*>*>(nullptr), true);

    Utils::DestroyChildren(r);
    EXPECT_EQ(r.ChildCount(), 5) << "deferred to the end of the frame";
    world.Frame(0.01);
    EXPECT_EQ(r.ChildCount(), 0);
    // Only the root is left: the grandchild went together with its parent.
    EXPECT_EQ(world.ObjectCount(), 1u);
}
