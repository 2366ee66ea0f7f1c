#pragma once

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// Something drawn on a canvas over its object's rectangle. The ray cast hits it where its rectangle
// contains the point and its hit filter accepts it.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Null when the object's transform is not a UI rectangle.
    RectTransform* Rectangle() const;
    // The nearest canvas among this object and its parents.
    Canvas* GetCanvas() const;

    // The mesh to draw, rebuilt when marked dirty or when the rectangle or colour changed.
    const UiMesh& Mesh();
    void SetVerticesDirty() { meshDirty_ = true; }

    // Fills `mesh` in the rectangle's local space; the default is one quad over the rectangle.
    virtual void BuildMesh(UiMesh& mesh);
    // Whether a point within the rectangle counts as a hit; every point does by default.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void OnEnable() override { SetVerticesDirty(); }
    // Adds a quad over `area` with texture coordinates spanning `uv`.
    void AddQuad(UiMesh& mesh, const Rect& area, const Rect& uv) const;

private:
    UiMesh mesh_;
    Rect builtRect_;
    Color builtColor_;
    bool meshDirty_ = true;
};

}  // namespace engine
