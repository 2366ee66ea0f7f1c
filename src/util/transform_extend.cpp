/*
 * Replaces chosen coordinates of a position, with each setter passing a small lambda to one shared
 * read, edit and write helper.
 */
#include "src/util/transform_extend.h"

using engine::Space;
using engine::Transform;
using engine::Vector3;

namespace {

// Reads the position in `space`, lets `change` edit it and writes it back to the same space.
template <class Change>
void EditPosition(Transform& transform, Space space, Change change) {
    // Whatever is not Space::World counts as local. The read and the write must agree: a local (1,
    // 2, 3) under a parent at (10, 0, 0), written back as a world position, would move the object.
    Vector3 position = space == Space::World ? transform.Position() : transform.LocalPosition();
    change(position);
    if (space == Space::World) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
}

}  // namespace

void TransformExtend::SetPosX(Transform& transform, float x, Space space) {
    EditPosition(transform, space, [x](Vector3& p) { p.x = x; });
}

void TransformExtend::SetPosY(Transform& transform, float y, Space space) {
    EditPosition(transform, space, [y](Vector3& p) { p.y = y; });
}

void TransformExtend::SetPosZ(Transform& transform, float z, Space space) {
    EditPosition(transform, space, [z](Vector3& p) { p.z = z; });
}

void TransformExtend::SetPosXY(Transform& transform, float x, float y, Space space) {
    // Both coordinates go into a single write, where SetPosX followed by SetPosY would read and
    // write the transform twice.
    EditPosition(transform, space, [x, y](Vector3& p) {
        p.x = x;
        p.y = y;
    });
}

void TransformExtend::SetPosXZ(Transform& transform, float x, float z, Space space) {
    EditPosition(transform, space, [x, z](Vector3& p) {
        p.x = x;
        p.z = z;
    });
}

void TransformExtend::SetPosYZ(Transform& transform, float y, float z, Space space) {
    EditPosition(transform, space, [y, z](Vector3& p) {
        p.y = y;
        p.z = z;
    });
}
