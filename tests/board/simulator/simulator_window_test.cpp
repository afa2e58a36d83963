// korva-printer-sim's window on an X server of its own (Xvfb, with Mesa's software OpenGL
// behind SDL's default choice of drivers), driven as a person would drive it: the mouse walks
// two pages through the X server's test extension, the keys turn the overlays on and take a
// screenshot, and closing the window ends the run. Every wait is bounded: a window that never
// comes up or never goes away fails the test instead of hanging it.
#include "board/simulator/png_rgb565.h"
#include "support/sim_process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace korva::sim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int zoom = 2;
constexpr auto start_bound = 30s; // for the X server, and for the window to come up
constexpr auto exit_bound = 30s;  // for the simulator to end once its window is closed

// Waits until the condition holds or the bound has passed; answers whether it held.
template <typename Condition>
bool wait_for(Condition condition, Clock::duration bound) {
    const Clock::time_point end = Clock::now() + bound;
    while (!condition()) {
        if (Clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// An Xvfb server on a display number it picks itself, so that parallel runs never collide.
class XvfbServer {
public:
    XvfbServer() {
        int report[2];
        if (::pipe(report) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
            ::close(report[0]);
            const std::string fd = std::to_string(report[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(report[1]);
        display_ = read_display_number(report[0]);
        ::close(report[0]);
    }
    ~XvfbServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N" once the server listens; empty when it could not be started.
    const std::string& display() const { return display_; }

private:
    static std::string read_display_number(int fd) {
        std::string number;
        const Clock::time_point end = Clock::now() + start_bound;
        while (Clock::now() < end) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) {
                continue;
            }
            char c = 0;
            if (::read(fd, &c, 1) != 1) {
                return {}; // the server ended without a display
            }
            if (c == '\n') {
                return ":" + number;
            }
            number += c;
        }
        return {};
    }

    pid_t pid_ = -1;
    std::string display_;
};

// The simulator in a window on that display, in the test's folder, with SDL left to choose its
// drivers; its standard output and error go to output.txt.
class SimulatorProcess {
public:
    SimulatorProcess(const fs::path& directory, const std::string& display,
                     const std::vector<std::string>& arguments) {
        pid_ = ::fork();
        if (pid_ != 0) {
            return;
        }
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(127);
        }
        const int output = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::setenv("DISPLAY", display.c_str(), 1);
        for (const char* choice : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
                                   "SDL_FRAMEBUFFER_ACCELERATION", "WAYLAND_DISPLAY"}) {
            ::unsetenv(choice);
        }
        std::vector<char*> argv{const_cast<char*>(KORVA_PRINTER_SIM)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(KORVA_PRINTER_SIM, argv.data());
        ::_exit(127);
    }
    ~SimulatorProcess() {
        if (!status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // Whether it is still running; once it has ended, its status is kept.
    bool running() {
        if (status_) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        }
        return !status_;
    }
    // The exit status, or -1 for a run that ended by a signal or has not ended.
    int exit_status() const { return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// A client of the X server that finds the simulator's window and acts on it as a person at
// the mouse and keyboard would, through the XTEST extension.
class XUser {
public:
    explicit XUser(const std::string& display)
        : x_(XOpenDisplay(display.c_str())) {
        // Windows come and go while the simulator starts: asking about one that has just gone
        // is an error to ignore, not a reason for Xlib to end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~XUser() {
        if (x_ != nullptr) {
            XCloseDisplay(x_);
        }
    }
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    bool connected() const { return x_ != nullptr; }
    bool has_test_extension() {
        int event = 0, error = 0, major = 0, minor = 0;
        return XTestQueryExtension(x_, &event, &error, &major, &minor) != 0;
    }

    // The shown top-level window whose title starts with this, if there is one now.
    std::optional<Window> shown_window(const std::string& title_start) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count) == 0) {
            return std::nullopt;
        }
        std::optional<Window> found;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x_, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable &&
                title_of(children[i]).starts_with(title_start)) {
                found = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    std::string title_of(Window window) {
        XTextProperty property;
        std::string title;
        if (XGetWMName(x_, window, &property) != 0 && property.value != nullptr) {
            title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
        }
        return title;
    }

    void use(Window window) {
        window_ = window;
        Window child = 0;
        XTranslateCoordinates(x_, window, DefaultRootWindow(x_), 0, 0, &origin_x_, &origin_y_,
                              &child);
    }

    // A tap at a display pixel of the panel: the mouse goes there, presses and lets go.
    void tap(int x, int y) {
        XTestFakeMotionEvent(x_, -1, origin_x_ + x * zoom + zoom / 2,
                             origin_y_ + y * zoom + zoom / 2, CurrentTime);
        XFlush(x_);
        std::this_thread::sleep_for(100ms);
        XTestFakeButtonEvent(x_, 1, True, CurrentTime);
        XFlush(x_);
        std::this_thread::sleep_for(150ms);
        XTestFakeButtonEvent(x_, 1, False, CurrentTime);
        XFlush(x_);
    }

    void press_key(KeySym key) {
        const KeyCode code = XKeysymToKeycode(x_, key);
        XTestFakeKeyEvent(x_, code, True, CurrentTime);
        XTestFakeKeyEvent(x_, code, False, CurrentTime);
        XFlush(x_);
    }

    // What a window manager sends when the window's close button is clicked.
    void close_window() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_, window_, False, NoEventMask, &event);
        XFlush(x_);
    }

private:
    Display* x_;
    Window window_ = 0;
    int origin_x_ = 0;
    int origin_y_ = 0;
};

// The side bar's icons, in display pixels.
constexpr int INK_X = 24, INK_Y = 78;
constexpr int SETTINGS_X = 24, SETTINGS_Y = 242;

class SimulatorWindowTest : public ::testing::Test {
protected:
    Rgb565Image image(const fs::path& path) {
        std::optional<Rgb565Image> read = read_png_rgb565(path.string());
        EXPECT_TRUE(read.has_value()) << path;
        return read.value_or(Rgb565Image{});
    }

    testing::SimProcess headless{KORVA_PRINTER_SIM};
};

TEST_F(SimulatorWindowTest, TheWindowWalksTwoPagesTakesAScreenshotAndClosesCleanly) {
    // The settings page as the headless simulator draws it, to hold the window's screenshot to.
    headless.write("walk.txt", "wait 200\ntap 24 78\nwait 1200\ntap 24 242\nwait 1200\n"
                               "screenshot settings.png\n");
    const testing::SimRun walk = headless.run("--headless --script walk.txt");
    ASSERT_EQ(walk.status, 0) << walk.output;
    const Rgb565Image settings = image(headless.directory() / "settings.png");

    XvfbServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (tools/setup installs xvfb)";
    XUser user(server.display());
    ASSERT_TRUE(user.connected()) << server.display();
    ASSERT_TRUE(user.has_test_extension());

    const fs::path directory = headless.directory() / "window";
    fs::create_directories(directory);
    SimulatorProcess simulator(
        directory, server.display(),
        {"--interactive", "--zoom", std::to_string(zoom), "--record", "session.txt"});
    std::optional<Window> window;
    const bool came_up = wait_for(
        [&] {
            window = user.shown_window("Korva printer panel");
            return window.has_value() || !simulator.running();
        },
        start_bound);
    ASSERT_TRUE(came_up && window) << headless.read("window/output.txt");
    EXPECT_EQ(user.title_of(*window),
              "Korva printer panel (simulated STM32H735G-DK) - keys: S screenshot, D redrawn "
              "regions, F figures");
    user.use(*window);

    std::this_thread::sleep_for(500ms); // the first frames
    user.tap(INK_X, INK_Y);
    std::this_thread::sleep_for(1200ms); // the ink bars grow to their levels
    user.press_key(XK_f);
    user.press_key(XK_d);
    user.tap(SETTINGS_X, SETTINGS_Y);
    // Screenshots a second apart until one shows the settings page as it comes to rest: a
    // slow machine draws it later, never differently.
    std::string shot;
    bool settled = false;
    for (int n = 1; n <= 5 && !settled; ++n) {
        std::this_thread::sleep_for(1000ms);
        user.press_key(XK_s);
        shot = "korva-screenshot-00" + std::to_string(n) + ".png";
        ASSERT_TRUE(wait_for([&] { return fs::exists(directory / shot); }, 10s))
            << shot << "\n"
            << headless.read("window/output.txt");
        std::this_thread::sleep_for(100ms); // written whole
        const Rgb565Image shown = image(directory / shot);
        ASSERT_EQ(shown.width, 480u);
        ASSERT_EQ(shown.height, 272u);
        settled = shown.pixels == settings.pixels;
    }
    EXPECT_TRUE(settled) << "no screenshot shows the settings page";
    ASSERT_TRUE(simulator.running()) << headless.read("window/output.txt");
    user.close_window();
    ASSERT_TRUE(wait_for([&] { return !simulator.running(); }, exit_bound))
        << "the simulator did not end after its window was closed";

    const std::string output = headless.read("window/output.txt");
    EXPECT_EQ(simulator.exit_status(), 0) << output;
    EXPECT_NE(output.find("wrote " + (directory / shot).string() + " at "), std::string::npos)
        << output;
    EXPECT_EQ(output.find("allocation"), std::string::npos) << output;

    // The finger went where the mouse pressed, and the screenshots are in the recording.
    const std::string session = headless.read("window/session.txt");
    for (const std::string& line :
         std::vector<std::string>{"press 24 78", "press 24 242", "screenshot " + shot}) {
        EXPECT_NE(session.find(line), std::string::npos) << line << "\n" << session;
    }
}

} // namespace
} // namespace korva::sim
