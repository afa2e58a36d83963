// The simulated board's heap holds what the board's would, and nothing else, while host code
// runs beside the firmware: the simulator's own work at the end of every pass (its window and
// the graphics driver behind it run there), and threads of the desktop's libraries that work
// while the firmware draws a frame, as a software graphics driver's do.
//
// The printer panel plays the tour here in-process, with both kinds of foreign allocations, and
// the heap's figures of every pass must be those that korva-printer-sim writes for the same
// tour, where nothing foreign allocates during a frame; and no foreign block may lie in the
// heap block.
#include "board/board_heap.h"
#include "board/init.h"
#include "board/install_backend.h"
#include "board/simulator/host_memory.h"
#include "board/simulator/script_player.h"
#include "board/simulator/simulated_board.h"
#include "board/simulator/touch_script.h"
#include "board/stm_backend.h"
#include "core/base/allocator.h"
#include "core/platform/korva_context.h"
#include "demo/printer_demo.h"
#include "support/sim_process.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace korva {
namespace {

using sim::SimulatedBoard;

// The heap's columns of one pass-log line.
struct PassHeap {
    std::uint64_t current = 0;
    std::uint64_t peak = 0;
    std::uint64_t largest_free = 0;
    bool operator==(const PassHeap&) const = default;
};

std::vector<PassHeap> read_pass_heaps(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    std::getline(lines, line); // the column names
    std::vector<PassHeap> passes;
    while (std::getline(lines, line)) {
        std::istringstream columns(line);
        std::string pass, ms, touch, pixels;
        PassHeap heap;
        columns >> pass >> ms >> touch >> pixels >> heap.current >> heap.peak >> heap.largest_free;
        passes.push_back(heap);
    }
    return passes;
}

// Stands for a graphics driver's worker thread: while the firmware draws, it builds and drops
// objects of its own, and keeps a cache of some across frames.
class DriverThread {
public:
    explicit DriverThread(std::span<const std::byte> heap_block)
        : heap_block_(heap_block)
        , thread_([this] { work(); }) {}
    ~DriverThread() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // Runs one round of the driver's work and waits for it.
    void work_once() {
        std::unique_lock lock(mutex_);
        ++requested_;
        wake_.notify_all();
        done_.wait(lock, [&] { return finished_ == requested_; });
    }

    int rounds() const { return finished_; }
    int blocks_in_heap() const { return blocks_in_heap_; }

private:
    void note(const void* block) {
        const auto* at = static_cast<const std::byte*>(block);
        if (at >= heap_block_.data() && at < heap_block_.data() + heap_block_.size()) {
            ++blocks_in_heap_;
        }
    }

    void one_round() {
        std::map<int, std::string> shaders;
        for (int i = 0; i < 8; ++i) {
            note(shaders.emplace(i, std::string(40 + i * 8, 'x')).first->second.data());
        }
        cache_.push_back(std::make_unique<char[]>(96 + cache_.size() % 7 * 64));
        note(cache_.back().get());
        if (cache_.size() > 32) {
            cache_.erase(cache_.begin());
        }
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || finished_ < requested_; });
            if (stopping_) {
                return;
            }
            one_round();
            ++finished_;
            done_.notify_all();
        }
    }

    std::span<const std::byte> heap_block_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    int requested_ = 0;
    int finished_ = 0;
    int blocks_in_heap_ = 0;
    bool stopping_ = false;
    std::vector<std::unique_ptr<char[]>> cache_;
    std::thread thread_; // last: it starts working on the members above
};

// The simulated board, with the driver thread at work in the middle of every frame: the drawing
// step cleans the data cache over the buffer it has just rendered.
class BoardWithDriver final : public SimulatedBoard {
public:
    using SimulatedBoard::SimulatedBoard;
    void clean_data_cache(const void* address, std::size_t bytes) override {
        SimulatedBoard::clean_data_cache(address, bytes);
        if (driver != nullptr) {
            driver->work_once();
        }
    }
    DriverThread* driver = nullptr;
};

std::unique_ptr<sim::SimulatedMemory> memory = std::make_unique<sim::SimulatedMemory>();
BoardWithDriver board(memory->blocks(), nullptr);

// What the headless simulator does at the end of a pass, with a window's work besides: the
// pass's heap figures, a clock step, the vertical blanking and the script's finger; then a
// frame's copy, the window's title and a list of what it drew.
class HeadlessPass final : public sim::PassObserver, private sim::ScriptActions {
public:
    explicit HeadlessPass(sim::TouchScript script)
        : player(std::move(script)) {}

    void on_pass(const PhysicalRegion*) override {
        const FirstFitHeapStats heap = ALLOCATOR.stats();
        heaps.push_back({heap.used_bytes, heap.peak_used_bytes, heap.largest_free_block});
        ALLOCATOR.restart_peak();
        board.advance_ms(10);
        board.vertical_blanking();
        const sim::TouchSample finger = player.next_pass(++pass * 10, *this);
        if (finger.touched) {
            board.touch(finger.x, finger.y);
        } else {
            board.lift();
        }
        window_work();
        if (ALLOCATOR.stats().used_bytes != heap.used_bytes) {
            ++passes_with_heap_changed_by_the_host;
        }
    }

    void window_work() {
        const std::span<const Rgb565Pixel> frame = board.newest_frame();
        const std::vector<Rgb565Pixel> texture(frame.begin(), frame.end());
        const std::string title = "pass " + std::to_string(pass) + " of the tour, on the host";
        auto drawn = std::make_unique<std::vector<int>>(pass % 50, 1);
        for (const void* block :
             {static_cast<const void*>(texture.data()), static_cast<const void*>(title.data()),
              static_cast<const void*>(drawn.get())}) {
            const std::span<const std::byte> heap = memory->blocks().heap;
            const auto* at = static_cast<const std::byte*>(block);
            if (at >= heap.data() && at < heap.data() + heap.size()) {
                ++host_blocks_in_heap;
            }
        }
    }

    void screenshot(const sim::ScriptCommand&) override {}
    void expect_log(const sim::ScriptCommand&) override {}

    sim::ScriptPlayer player;
    std::uint64_t pass = 0;
    std::vector<PassHeap> heaps;
    int host_blocks_in_heap = 0;
    int passes_with_heap_changed_by_the_host = 0;
};

TEST(SimulatedBoardHeapTest, ForeignAllocationsDuringFramesStayOutOfTheDeviceHeap) {
    // As in korva-printer-sim: the host's code on the process heap, and this thread on the
    // board's heap only while it runs the firmware.
    set_default_heap_route(HeapRoute::Process);
    std::pmr::set_default_resource(sim::host_memory());

    testing::SimProcess simulator(KORVA_PRINTER_SIM);
    const testing::SimRun reference =
        simulator.run("--headless --script '" KORVA_TOUR "' --pass-log passes.txt");
    ASSERT_EQ(reference.status, 0) << reference.output;
    const std::vector<PassHeap> expected = read_pass_heaps(simulator.read("passes.txt"));
    ASSERT_GT(expected.size(), 100u);

    std::ifstream tour_file(KORVA_TOUR);
    std::stringstream tour;
    tour << tour_file.rdbuf();
    auto script = sim::parse_touch_script(tour.str());
    ASSERT_TRUE(script.is_ok());

    DriverThread driver(memory->blocks().heap);
    HeadlessPass observer(std::move(script.value()));
    board.set_pass_observer(&observer);
    board.driver = &driver;
    {
        const HeapRouteScope firmware(HeapRoute::Seam);
        init();
        // The panel lives as long as the process, as on the board, and its handle outside the
        // heap, as the entry's is.
        alignas(MainWindow) static std::byte panel[sizeof(MainWindow)];
        new (panel) MainWindow(show_printer_demo());
        auto* backend = static_cast<StmBackend*>(global_context()->platform().object());
        ASSERT_TRUE(backend->run_passes(expected.size()).is_ok());
    }
    board.driver = nullptr;

    EXPECT_GT(driver.rounds(), 100); // one per frame
    EXPECT_EQ(driver.blocks_in_heap(), 0);
    EXPECT_EQ(observer.host_blocks_in_heap, 0);
    EXPECT_EQ(observer.passes_with_heap_changed_by_the_host, 0);
    ASSERT_EQ(observer.heaps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(observer.heaps[i], expected[i]) << "pass " << i + 1;
    }
}

} // namespace

// The board's start in this test, as the simulator's: the heap, the peripherals, the platform.
void init() {
    install_heap(board.heap_block());
    board.bring_up();
    install_backend(Platform::create<StmBackend>(board, RepaintBufferType::SwappedBuffers));
}

} // namespace korva
