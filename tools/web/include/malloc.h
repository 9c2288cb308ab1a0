// The browser's heap only grows: returning memory to the system is a no-op there.
#pragma once
#include_next <malloc.h>

#include <stddef.h>

static inline int malloc_trim(size_t pad) {
    (void)pad;
    return 0;
}
