#include "render/Gl.h"

namespace gl {

#define SNACK_GL_DEFINE(ret, name, args) PFN_##name name = nullptr;
SNACK_GL_FUNCTIONS(SNACK_GL_DEFINE)
#undef SNACK_GL_DEFINE

bool Load(void* (*lookup)(const char* name), const char** missing) {
    bool ok = true;
#define SNACK_GL_LOAD(ret, fn, args)                                   \
    fn = reinterpret_cast<PFN_##fn>(lookup("gl" #fn));                 \
    if (!fn && ok) {                                                   \
        ok = false;                                                    \
        if (missing) *missing = "gl" #fn;                              \
    }
    SNACK_GL_FUNCTIONS(SNACK_GL_LOAD)
#undef SNACK_GL_LOAD
    return ok;
}

}  // namespace gl
