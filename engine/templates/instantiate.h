#pragma once

#include "engine/scene/scene.h"
#include "engine/templates/template.h"

namespace engine {

class AssetCatalog;

// Builds a copy of `source` under `parent` (or as a root of the active scene). The whole tree is made
// and every field, reference and asset set before the first creation handler runs; then the lifecycle
// starts as for any object handed to the scene. With `keepLocalPlacement` the template's placement is
// taken as local to `parent`, otherwise as world placement.
//
// A field that cannot be set (a reference whose object lacks the component, a missing asset) is logged
// with the file and the path inside it, nothing is added to the scene, and the result is null.
SceneObject* Instantiate(const Template& source, Transform* parent = nullptr, bool keepLocalPlacement = true);

// The copy of `source` as a detached tree (see SceneObject::CreateDetached): made, its fields and
// references set, but no handler run until it is handed to a scene. The work of Instantiate without
// the lifecycle, for a caller that builds ahead of the frame that shows it. Null as Instantiate's.
std::unique_ptr<SceneObject> BuildDetached(const Template& source, AssetCatalog* catalog = nullptr);

// The same into a given scene, with assets from a given catalog (null: the current one).
SceneObject* Instantiate(const Template& source, Scene& scene, Transform* parent, bool keepLocalPlacement,
                         AssetCatalog* catalog);

}  // namespace engine
