/*
 * Places a label by passing its offset through the object's transform.
 */
#include "engine/visual/LabelVisual.h"

#include "engine/core/Transform.h"

namespace engine {

Vector3 LabelVisual::WorldPosition() const { return transform()->TransformPoint(offset); }

}  // namespace engine
