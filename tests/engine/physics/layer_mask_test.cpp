/*
 * Checks that a collider's layer number picks the bit of a query mask that lets a query meet it,
 * and that the number can be set through the component registry. The first test sweeps a small box
 * along z past four boxes and compares the names met under different masks. The second looks the
 * field up in the global registry, which RegisterPhysicsComponents has to fill first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/sphere_collider.h"
#include "engine/templates/component_registry.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using engine::Quaternion;

class LayerMask : public physics_test::PhysicsFixture {
protected:
    std::vector<std::string> Swept(std::uint32_t mask) {
        std::vector<std::string> names;
        for (const engine::RaycastHit& hit :
             world.BoxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, Quaternion::Identity(), {0, 0, 1}, 20, mask)) {
            names.push_back(hit.collider->Object().Name());
        }
        return names;
    }
};

TEST_F(LayerMask, BoxCastMeetsOnlyCollidersOfTheMaskedLayers) {
    AddBox(Object("Default", {0, 0, 3}), {1, 1, 1}, false);
    AddBox(Object("Layer5", {0, 0, 6}), {1, 1, 1}, true).layer = 5;
    AddBox(Object("Layer31", {0, 0, 9}), {1, 1, 1}, false).layer = 31;
    // The sweep of 20 would reach this box after 11.25, so only its layer, which has no bit in a
    // 32-bit mask, can keep it out.
    AddBox(Object("OutOfRange", {0, 0, 12}), {1, 1, 1}, false).layer = 32;

    using Names = std::vector<std::string>;
    EXPECT_EQ(Swept(engine::PhysicsWorld::kAllLayers), (Names{"Default", "Layer5", "Layer31"}));
    EXPECT_EQ(Swept(1u << 5), Names{"Layer5"});
    EXPECT_EQ(Swept((1u << 31) | 1u), (Names{"Default", "Layer31"}));
    EXPECT_EQ(Swept(0), Names{});
}

TEST_F(LayerMask, TemplatesSetTheLayer) {
    engine::RegisterPhysicsComponents();
    const engine::ComponentType* type = engine::ComponentRegistry::Global().Find("SphereCollider");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* field = type->FindField("layer");
    ASSERT_NE(field, nullptr);
    auto& sphere = Object("Sphere", {0, 0, 0}).AddComponent<engine::SphereCollider>();
    std::vector<std::string> references;
    EXPECT_EQ(field->read(&sphere, 7, nullptr, references), "");
    EXPECT_EQ(sphere.layer, 7);
}

}  // namespace
