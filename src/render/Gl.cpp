/*
 * Defines the function pointers and fills them through the caller's lookup; they are null until
 * Load has run.
 */
#include "render/Gl.h"

namespace gl {

#define SNACK_GL_DEFINE(ret, name, args) PFN_##name name = nullptr;
SNACK_GL_FUNCTIONS(SNACK_GL_DEFINE)
SNACK_GL_OPTIONAL_FUNCTIONS(SNACK_GL_DEFINE)
#undef SNACK_GL_DEFINE

bool Load(void* (*lookup)(const char* name), const char** missing) {
    bool ok = true;
// Only the first missing name is reported, but the loop of lookups goes on, so the remaining
// pointers are still filled.
#define SNACK_GL_LOAD(ret, fn, args)                                   \
    fn = reinterpret_cast<PFN_##fn>(lookup("gl" #fn));                 \
    if (!fn && ok) {                                                   \
        ok = false;                                                    \
        if (missing) *missing = "gl" #fn;                              \
    }
    SNACK_GL_FUNCTIONS(SNACK_GL_LOAD)
#undef SNACK_GL_LOAD
#define SNACK_GL_LOAD_OPTIONAL(ret, fn, args) fn = reinterpret_cast<PFN_##fn>(lookup("gl" #fn));
    SNACK_GL_OPTIONAL_FUNCTIONS(SNACK_GL_LOAD_OPTIONAL)
#undef SNACK_GL_LOAD_OPTIONAL
    return ok;
}

// Checks all six, since a timer needs each step from creating a query to reading it.
bool HasTimers() {
    return GenQueries && DeleteQueries && BeginQuery && EndQuery && GetQueryObjectuiv && GetQueryObjectui64v;
}

}  // namespace gl
