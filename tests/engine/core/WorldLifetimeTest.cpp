// A world kept in a static (a benchmark's, a tool's) is torn down after main has
// returned, when the main thread's own objects are already gone: it must still end the
// program cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

// Kept reachable, so a leak check at the child's exit finds nothing to report.
char* g_scribbles[63 * 8];

struct Probe : engine::Component {
    // Looking up a component while being destroyed asks the type cache once more.
    void OnDestroy() override { (void)GetComponent<Probe>(); }
};

TEST(WorldLifetime, AWorldThatOutlivesMainEndsTheProgramCleanly) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static engine::World world;
        world.MakeCurrent();
        // Runs after the thread's own objects are destroyed and before the world is: the
        // memory they gave back is taken and scribbled over, as any later allocation may.
        std::atexit([] {
            size_t n = 0;
            for (size_t size = 16; size <= 512; size += 8)
                for (int i = 0; i < 8; ++i) std::memset(g_scribbles[n++] = new char[size], 0xA5, size);
        });
        for (int i = 0; i < 50; ++i) world.CreateGameObject("probe")->AddComponent<Probe>();
        (void)world.FindObjectsOfType<Probe>();
        world.Step(1.f / 60.f);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
