/*
 * Keeps one process-wide list of listeners and calls them in the order they were added. Each entry
 * fills one of three callbacks, so a notification passes over the entries made for the other two.
 * Nothing here locks, so adding, removing and notifying belong on one thread.
 */
#include "sdk/app/AppEvents.h"

#include <vector>

namespace sdk {

namespace {
struct Listener {
    int id;
    std::function<void(bool)> pause;
    std::function<void()> quit;
    std::function<void(bool)> focus;
};
std::vector<Listener>& Listeners() {
    static std::vector<Listener> all;
    return all;
}
// Shared by the three kinds of listener, so an id alone tells Remove which entry to drop.
int nextId = 1;
}  // namespace

int AppEvents::AddPauseListener(std::function<void(bool)> fn) {
    Listeners().push_back({nextId, std::move(fn), {}, {}});
    return nextId++;
}

int AppEvents::AddQuitListener(std::function<void()> fn) {
    Listeners().push_back({nextId, {}, std::move(fn), {}});
    return nextId++;
}

int AppEvents::AddFocusListener(std::function<void(bool)> fn) {
    Listeners().push_back({nextId, {}, {}, std::move(fn)});
    return nextId++;
}

void AppEvents::Remove(int id) {
    auto& all = Listeners();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->id == id) {
            all.erase(it);
            return;
        }
}

// A listener may remove itself (or others) while we call: we walk a copy.
void AppEvents::NotifyPause(bool paused) {
    // A listener removed during the walk is still called from this copy.
    auto all = Listeners();
    for (auto& l : all)
        if (l.pause) l.pause(paused);
}

void AppEvents::NotifyFocus(bool focused) {
    auto all = Listeners();
    for (auto& l : all)
        if (l.focus) l.focus(focused);
}

void AppEvents::NotifyQuit() {
    auto all = Listeners();
    for (auto& l : all)
        if (l.quit) l.quit();
}

}  // namespace sdk
