#pragma once
// The two special-order clocks, "CreatTime" (until the next order) and "deliveryTime" (left
// to deliver the open one). They change every frame, and the preference store rewrites its
// whole file on every change, so the running values are kept here and written to the store
// about once a second, on every end of an order, on scene change and on quit (whoever runs
// the clocks calls Flush from OnDestroy). A restart resumes within a second of where it
// stopped. Every reader goes through here, so nobody sees a stale store value.
namespace game {

struct SpecialOrderTimes {
    static float CreatTime();
    static float DeliveryTime();
    // A running clock: kept, and written once the last write is a second old.
    static void TickCreatTime(float seconds);
    static void TickDeliveryTime(float seconds);
    // A new value that matters at once (an order made or ended): written now.
    static void SetCreatTime(float seconds);
    static void SetDeliveryTime(float seconds);
    // Writes whatever is kept.
    static void Flush();
    // Drops what is kept without writing it (a test switching data folders).
    static void Forget();
    // Seconds between two writes of a running clock.
    static constexpr double kWriteEvery = 1.0;
};

}  // namespace game
