// A stable qsort for the web build's copy of the navigation library (see StableQsort.h): a merge
// sort through a buffer, taking from the left run while its element is not greater, so equal
// elements keep their order, as the desktop's C library leaves them.
#include <cstring>
#include <vector>

extern "C" void snack_stable_qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*)) {
    if (count < 2 || size == 0) return;
    unsigned char* a = static_cast<unsigned char*>(base);
    std::vector<unsigned char> buffer(count * size);
    unsigned char* b = buffer.data();
    // Bottom-up: runs of `width` merged pairwise from `from` into `to`, then the roles swap.
    unsigned char* from = a;
    unsigned char* to = b;
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t lo = 0; lo < count; lo += 2 * width) {
            const size_t mid = lo + width < count ? lo + width : count;
            const size_t hi = lo + 2 * width < count ? lo + 2 * width : count;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) {
                if (compare(from + i * size, from + j * size) <= 0)
                    std::memcpy(to + k++ * size, from + i++ * size, size);
                else
                    std::memcpy(to + k++ * size, from + j++ * size, size);
            }
            if (i < mid) std::memcpy(to + k * size, from + i * size, (mid - i) * size), k += mid - i;
            if (j < hi) std::memcpy(to + k * size, from + j * size, (hi - j) * size);
        }
        unsigned char* t = from;
        from = to;
        to = t;
    }
    if (from != a) std::memcpy(a, from, count * size);
}
