#pragma once
// Counts the drive-thru cars served during a run, over every restaurant it visits: each
// window counts its own cars, and a new window (another visit, another restaurant) starts
// from 0, so the counts of the windows seen before are kept. Looked at every frame: the
// window is one pointer away. A window is told from the last one by its instance id, never
// by its address: the next restaurant's window may well be made where the last one was.
namespace bot {

class CarsServedCounter {
public:
    void Observe();
    int count() const { return before_ + current_; }

private:
    int window_ = 0;  // instance id of the window counted now (0: none yet)
    int before_ = 0;                // cars of the windows seen earlier
    int current_ = 0;
};

}  // namespace bot
