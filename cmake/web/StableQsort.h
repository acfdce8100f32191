/* The navigation library sorts with the C library's qsort (its bounding-volume tree, a
   region's holes, the diagonals that join them), and qsort leaves equal elements in an order
   of its own: the desktop's C library (glibc 2.36) sorts by merging and keeps them as they came,
   the web build's (musl) does not. The same scene then baked another mesh in the browser, a route
   there ended a hair apart and the two builds played different games. The web build compiles the
   library with this stable qsort in the C library's place (see Web.cmake). */
#ifndef SNACK_STABLE_QSORT_H
#define SNACK_STABLE_QSORT_H
#include <stddef.h>
#include <stdlib.h>
#ifdef __cplusplus
extern "C" {
#endif
void snack_stable_qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*));
#ifdef __cplusplus
}
#endif
#define qsort snack_stable_qsort
#endif
