#include "shell/Paging.hpp"

#include <algorithm>

#include "common/engine.hpp"

namespace lrc {

namespace {
int pageCount(const PageSet& s) { return static_cast<int>(s.pages.size()); }

void showOnly(const PageSet& s, int page) {
    int i = 1;
    for (const Obj* p : s.pages) show(*p, i++ == page);
}
}  // namespace

// Both keep `count` in range even if a scene leaves an arrow up where it should not be.
void pageNext(int& count, const PageSet& s) {
    count = std::min(count + 1, pageCount(s));
    show(s.forward);
    showOnly(s, count);
    if (count == pageCount(s)) hide(s.next);
}

void pageBack(int& count, const PageSet& s) {
    count = std::max(count - 1, 1);
    if (count == 1) {
        showOnly(s, 1);
        hide(s.forward);
        show(s.next);
    } else if (count < pageCount(s)) {
        showOnly(s, count);
    }
}

}  // namespace lrc
