/*
 * Binds each conditional page's model to a comparison of `current_page` with that page's own
 * value; the comparison dereferences `globals`, which must be set before it runs.
 */
#include "demo/page_switcher.h"

#include "core/components/component_init.h"

namespace korva {

void PageSwitcher::setup(const VRc<ItemTreeVTable, PageSwitcher>&) {
    const ComponentInit<PageSwitcher> install(self_weak, *this);
    install.bind<&PageSwitcher::shows<described::Pages::Home>>(home_page.model);
    install.bind<&PageSwitcher::shows<described::Pages::Ink>>(ink_page.model);
    install.bind<&PageSwitcher::shows<described::Pages::Settings>>(settings_page.model);
}

} // namespace korva
