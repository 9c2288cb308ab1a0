// Arrow paging shared by the two selection screens.
#pragma once

#include <vector>

#include "common/object.hpp"

namespace lrc {

struct PageSet {
    std::vector<const Obj*> pages;  ///< page 1 first
    const Obj& next;                          ///< arrow to a higher page
    const Obj& forward;                       ///< arrow to a lower page
};

/// One page on: shows `forward` and only the new page; hides `next` on the last page.
void pageNext(int& count, const PageSet& s);
/// One page back: on page 1 shows only it, hides `forward` and shows `next`; on
/// other pages only swaps the page, so a `next` hidden on the last page stays hidden.
void pageBack(int& count, const PageSet& s);

}  // namespace lrc
