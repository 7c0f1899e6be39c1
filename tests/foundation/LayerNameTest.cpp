/*
 * Runs LayerName::ForSide over a table of sides and kinds and compares the layer name it returns:
 * side 0 must give the Blue name and side 1 the Red one, so (1, Weapon) yields "Red Weapon".
 */
#include "foundation/LayerName.h"

#include <gtest/gtest.h>

namespace {

TEST(LayerName, SideDependentNamesPickTheTeamsLayer) {
    struct Case {
        int side;
        LayerName::Kind kind;
        std::string_view expected;
    };
    const Case cases[] = {
        {0, LayerName::Kind::Unit, "Blue Unit"},       {1, LayerName::Kind::Unit, "Red Unit"},
        {0, LayerName::Kind::Ragdoll, "Blue Ragdoll"}, {1, LayerName::Kind::Ragdoll, "Red Ragdoll"},
        {0, LayerName::Kind::Weapon, "Blue Weapon"},   {1, LayerName::Kind::Weapon, "Red Weapon"},
    };
    for (const Case& c : cases) EXPECT_EQ(LayerName::ForSide(c.side, c.kind), c.expected);
}

} // namespace
