#pragma once
// Counts the drive-thru cars served during a run, over every restaurant it visits: each
// window counts its own cars, and a new window (another visit, another restaurant) starts
// from 0, so the counts of the windows seen before are kept. Looked at every frame: the
// window is one pointer away.
namespace bot {

class CarsServedCounter {
public:
    void Observe();
    int count() const { return before_ + current_; }

private:
    const void* window_ = nullptr;  // the window counted now (only compared, never used)
    int before_ = 0;                // cars of the windows seen earlier
    int current_ = 0;
};

}  // namespace bot
