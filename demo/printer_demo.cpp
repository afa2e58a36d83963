#include "demo/printer_demo.h"

#include "board/application.h"
#include "board/init.h"
#include "core/base/fatal.h"
#include "demo/install.h"
#include "demo/main_window.h"

namespace korva {

namespace {

MainWindow installed_main_window() {
    MainWindow main_window = MainWindow::create().unwrap();
    install(main_window);
    return main_window;
}

} // namespace

void run_printer_demo() {
    // Nothing may allocate before the board has handed its heap to the allocator.
    init();
    const MainWindow main_window = installed_main_window();
    static_cast<void>(main_window.run().unwrap());
    fatal("The MCU demo should not quit");
}

MainWindow show_printer_demo() {
    MainWindow main_window = installed_main_window();
    static_cast<void>(main_window.show().unwrap());
    return main_window;
}

void run_application() {
    run_printer_demo();
}

} // namespace korva
