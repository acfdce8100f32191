#pragma once
// A station that its stage node levels up (machines, counter, packing table, drive-thru
// window). The node calls LevelUp with its level when the station registers and after
// every purchase; a repeated level is a plain re-application.

namespace game {

class INodeBase {
public:
    virtual ~INodeBase() = default;
    virtual void LevelUp(int i) = 0;
};

}  // namespace game
