/*
 * Supplies a graphic's mesh on demand, with defaults that subclasses can override. Mesh compares
 * the rectangle and colour with those of the last build and calls the virtual BuildMesh only after
 * a difference or a dirty mark.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::Rectangle() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

const UiMesh& Graphic::Mesh() {
    const RectTransform* rectangle = Rectangle();
    const Rect area = rectangle ? rectangle->GetRect() : Rect{};
    // Only the rectangle and colour are compared, so a change to anything else BuildMesh reads
    // needs SetVerticesDirty to show.
    if (meshDirty_ || area != builtRect_ || color != builtColor_) {
        mesh_.Clear();
        BuildMesh(mesh_);
        builtRect_ = area;
        builtColor_ = color;
        meshDirty_ = false;
    }
    return mesh_;
}

void Graphic::BuildMesh(UiMesh& mesh) {
    const RectTransform* rectangle = Rectangle();
    if (rectangle) {
        AddQuad(mesh, rectangle->GetRect(), {0, 0, 1, 1});
    }
}

bool Graphic::IsRaycastLocationValid(Vector2 /*screenPoint*/, const Camera* /*eventCamera*/) const {
    return true;
}

void Graphic::AddQuad(UiMesh& mesh, const Rect& area, const Rect& uv) const {
    // Corners run bottom left, top left, top right, bottom right. Indices count from `first`
    // because the mesh may already hold vertices; the two triangles share the diagonal from
    // `first` to `first + 2`.
    const int first = mesh.AddVertex({{area.XMin(), area.YMin(), 0}, color, {uv.XMin(), uv.YMin()}});
    mesh.AddVertex({{area.XMin(), area.YMax(), 0}, color, {uv.XMin(), uv.YMax()}});
    mesh.AddVertex({{area.XMax(), area.YMax(), 0}, color, {uv.XMax(), uv.YMax()}});
    mesh.AddVertex({{area.XMax(), area.YMin(), 0}, color, {uv.XMax(), uv.YMin()}});
    mesh.AddTriangle(first, first + 1, first + 2);
    mesh.AddTriangle(first + 2, first + 3, first);
}

}  // namespace engine
