/*
 * Sorts the part pointers in place, shifting only parts of strictly greater priority, so equal
 * ones never swap.
 */
#include "Pixie/PixiePartOrder.h"

#include "Pixie/PixiePartState.h"

void pixieSortPartsByPriority(PixiePartState** parts, i32 count)
{
    for (i32 i = 1; i < count; ++i) {
        PixiePartState* p = parts[i];
        i32 j = i - 1;
        for (; j >= 0 && parts[j]->priority > p->priority; --j)
            parts[j + 1] = parts[j];
        parts[j + 1] = p;
    }
}
