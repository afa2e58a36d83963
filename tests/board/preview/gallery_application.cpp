// The application of korva-gallery-sim: the tests' gallery of described components, compiled
// into the simulator as a firmware would have it, to hold the live preview's frames against.
#include "board/application.h"
#include "board/init.h"
#include "core/base/fatal.h"
#include "core/platform/korva_context.h"
#include "demo/assets/embedded_fonts.h"
#include "gallery.h"

namespace korva {
namespace {

void use_embedded_fonts(WindowAdapter& adapter) {
    register_embedded_fonts(adapter.renderer());
}

} // namespace

void run_application() {
    init();
    generated::GalleryInner::on_window_adapter_created = &use_embedded_fonts;
    const generated::Gallery gallery = generated::Gallery::create().unwrap();
    static_cast<void>(gallery.show());
    static_cast<void>(global_context()->run_event_loop());
    fatal("the board's event loop ended");
}

} // namespace korva
