// The printer panel, as its application entry builds it, with the print simulation running.
// The panel writes no log records of its own.
#include "fuzz/panel_under_test.h"

#include "demo/printer_demo.h"

namespace korva {
namespace {

ItemTreeRc show_printer_panel() {
    return show_printer_demo().component();
}

} // namespace

const PanelUnderTest PANEL_UNDER_TEST{&show_printer_panel, {}};

} // namespace korva
