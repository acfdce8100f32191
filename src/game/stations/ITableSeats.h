#pragma once
// What the stage manager needs of a dining table to seat customers. The dining room's
// table component implements it; the stage manager finds every active component that
// does, in scene order.
#include "engine/core/Transform.h"

namespace game {

class ITableSeats {
public:
    virtual ~ITableSeats() = default;
    // The table still has chairs to hand out and is clean.
    virtual bool IsAvailable() const = 0;
    virtual void SetAvailable(bool available) = 0;
    // Chairs handed out so far.
    virtual int CustomerNum() const = 0;
    // Hands out the next seat point, in order; the table marks itself unavailable when
    // its last chair is taken. Null when the table has no seat points.
    virtual engine::Transform* GetChair() = 0;
    // Trash items lying on the table.
    virtual int TrashCount() const = 0;
};

}  // namespace game
