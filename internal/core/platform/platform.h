// Platform: everything device-specific that the runtime reaches, as one interface table in a
// fixed slot order: window adapters, the event loop, the monotonic clock and debug output. A
// platform type supplies the operations it has as member functions; make_platform_vtable fills
// every slot it leaves out with the default behaviour.
//
// Also the recoverable errors of the platform contract, each with its fixed message.
#pragma once

#include "core/base/allocator.h"
#include "core/base/fatal.h"
#include "core/base/rc.h"
#include "core/base/result.h"
#include "core/base/shared_string.h"
#include "core/platform/duration.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace korva {

// Names are enough here, since the table passes both types only inside Rc and Weak handles.
// korva_context.h includes this header, so including it back would form a cycle.
class WindowAdapter;
struct KorvaContextInner;

// Why a request to end the loop can fail. It is kept apart from PlatformError, which can still
// carry it as text through other_error.
enum class EventLoopError : std::uint8_t {
    EventLoopTerminated,
    NoEventLoopProvider,
};

constexpr std::string_view message(EventLoopError error) {
    // There is no default label, so a compiler's switch warning can point at an enumerator added
    // without a message. The empty view after the switch is reached only by a value outside the
    // enumerators.
    switch (error) {
    case EventLoopError::EventLoopTerminated:
        return "The event loop was already terminated";
    case EventLoopError::NoEventLoopProvider:
        return "The Korva platform does not provide an event loop";
    }
    return {};
}

enum class SetPlatformError : std::uint8_t {
    AlreadySet,
};

constexpr std::string_view message(SetPlatformError error) {
    switch (error) {
    case SetPlatformError::AlreadySet:
        return "AlreadySet";
    }
    return {};
}

namespace detail {
// Outside PlatformError, whose own message() would hide the free functions.
template <typename E>
std::string_view error_message(const E& error) {
    // The call is resolved when the template is instantiated, by argument-dependent lookup in the
    // namespace of E. An error type declared after this header therefore works too, as long as its
    // message overload sits beside it.
    return message(error);
}
} // namespace detail

// A kind with a text that only two kinds use. The constructors are private, so the factories keep
// the pairing: the four fixed kinds leave text_ empty, while Other and OtherError are always built
// with one.
class PlatformError {
public:
    enum class Kind : std::uint8_t {
        NoPlatform,
        NoEventLoopProvider,
        SetPlatformError,
        Unsupported,
        Other,      // a text of the platform's own
        OtherError, // another error, shown with that error's message
    };

    static PlatformError no_platform() { return PlatformError(Kind::NoPlatform); }
    static PlatformError no_event_loop_provider() {
        return PlatformError(Kind::NoEventLoopProvider);
    }
    static PlatformError set_platform_error() { return PlatformError(Kind::SetPlatformError); }
    static PlatformError unsupported() { return PlatformError(Kind::Unsupported); }
    static PlatformError other(std::string_view text) {
        return PlatformError(Kind::Other, SharedString(text));
    }
    // Wraps an error that has a message of its own (found by `message(error)`).
    template <typename E>
    static PlatformError other_error(const E& error) {
        // The error is reduced to its text; its type and value are not kept. Wrapping
        // EventLoopError::EventLoopTerminated gives kind OtherError with the text "The event loop
        // was already terminated".
        return PlatformError(Kind::OtherError, SharedString(detail::error_message(error)));
    }

    Kind kind() const { return kind_; }

    // The message, which is also the error's debug form.
    std::string_view message() const {
        // The fixed kinds return string literals, but the last two return a view into text_, which
        // must not be used once the error object is gone.
        switch (kind_) {
        case Kind::NoPlatform:
            return "No default Korva platform was selected, and no Korva platform was "
                   "initialized";
        case Kind::NoEventLoopProvider:
            return "The Korva platform does not provide an event loop";
        case Kind::SetPlatformError:
            return "The Korva platform was initialized in another thread";
        case Kind::Unsupported:
            return "The operation is not supported by the current platform";
        case Kind::Other:
        case Kind::OtherError:
            return text_.as_str();
        }
        return {};
    }

    friend bool operator==(const PlatformError& a, const PlatformError& b) {
        // For the fixed kinds the first comparison decides alone, as equal kinds have equal
        // messages. The second separates errors that carry texts: Other with "a" differs from
        // Other with "b", and Other with "a" also differs from OtherError with "a".
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    explicit PlatformError(Kind kind)
        : kind_(kind) {}
    PlatformError(Kind kind, SharedString text)
        : kind_(kind)
        , text_(std::move(text)) {}

    Kind kind_;
    SharedString text_;
};

enum class Clipboard : std::uint8_t {
    DefaultClipboard = 0,
    SelectionClipboard = 1,
};

// A handle through which the event loop can be told to stop from elsewhere. An owned erased
// object; the runtime uses only quit_event_loop.
class EventLoopProxy {
public:
    struct VTable {
        void (*destroy)(void* self); // destroys the object and frees its block
        std::size_t size;
        std::size_t align;
        Result<Ok, EventLoopError> (*quit_event_loop)(void* self);
    };

    template <typename T, typename... Args>
    static EventLoopProxy create(Args&&... args) {
        // The block is requested with T's own size and alignment and the object is built in place.
        // destroy<T> undoes this in reverse order: the destructor runs first, then the block is
        // freed.
        void* block = heap_allocate(sizeof(T), alignof(T));
        return EventLoopProxy(new (block) T(std::forward<Args>(args)...), &vtable_for<T>);
    }

    // Taking the pointer and nulling the source leaves one owner, so the object is destroyed once.
    // The source keeps its table pointer but has no object, so no quit request may go through it.
    EventLoopProxy(EventLoopProxy&& other) noexcept
        : self_(std::exchange(other.self_, nullptr))
        , vtable_(other.vtable_) {}
    EventLoopProxy& operator=(EventLoopProxy&& other) noexcept {
        // The object held so far moves into old and is destroyed when the function returns, after
        // this proxy has taken over the new object and its table.
        EventLoopProxy old(std::move(*this));
        self_ = std::exchange(other.self_, nullptr);
        vtable_ = other.vtable_;
        return *this;
    }
    EventLoopProxy(const EventLoopProxy&) = delete;
    EventLoopProxy& operator=(const EventLoopProxy&) = delete;
    ~EventLoopProxy() {
        if (self_ != nullptr) {
            vtable_->destroy(self_);
        }
    }

    Result<Ok, EventLoopError> quit_event_loop() const { return vtable_->quit_event_loop(self_); }

    // Word 3 follows destroy, size and align at one word each, which also requires std::size_t to
    // be as wide as a pointer.
    static_assert(offsetof(VTable, quit_event_loop) == 3 * sizeof(void*));

private:
    EventLoopProxy(void* self, const VTable* vtable)
        : self_(self)
        , vtable_(vtable) {}

    template <typename T>
    static void destroy(void* self) {
        static_cast<T*>(self)->~T();
        heap_deallocate(self);
    }
    template <typename T>
    static Result<Ok, EventLoopError> quit(void* self) {
        return static_cast<T*>(self)->quit_event_loop();
    }
    // One table per T with static storage, so the pointer kept in vtable_ never dangles. Unlike
    // most platform operations, quit_event_loop has no default here: a T without it does not
    // compile.
    template <typename T>
    static constexpr VTable vtable_for{&destroy<T>, sizeof(T), alignof(T), &quit<T>};

    void* self_;
    const VTable* vtable_;
};

using WindowAdapterResult = Result<Rc<WindowAdapter>, PlatformError>;

// The platform's table. Slots 1 to 13 follow the destroy operation, size and alignment.
struct PlatformVTable {
    void (*destroy)(void* self); // destroys the object and frees its block
    std::size_t size;
    std::size_t align;
    WindowAdapterResult (*create_window_adapter)(void* self);
    Result<Ok, PlatformError> (*run_event_loop)(void* self);
    Result<Ok, PlatformError> (*process_events)(void* self, Duration timeout);
    // The handle is weak because the context owns the platform. A strong one kept by the platform
    // would close a cycle of counts, and neither object could then be freed.
    void (*bind_context)(void* self, Weak<KorvaContextInner> context);
    void (*set_event_loop_quit_on_last_window_closed)(void* self, bool quit);
    std::optional<EventLoopProxy> (*new_event_loop_proxy)(void* self);
    Duration (*duration_since_start)(void* self);
    Duration (*click_interval)(void* self);
    Duration (*cursor_flash_cycle)(void* self);
    void (*set_clipboard_text)(void* self, std::string_view text, Clipboard clipboard);
    std::optional<SharedString> (*clipboard_text)(void* self, Clipboard clipboard);
    void (*debug_log)(void* self, std::string_view text);
    Result<Ok, PlatformError> (*open_url)(void* self, std::string_view url);
};

// Slot n sits n + 2 words into the table.
static_assert(offsetof(PlatformVTable, create_window_adapter) == 3 * sizeof(void*));
// This is slot 5, so it sits at word 5 + 2 = 7. The checks pin selected slots and the total size,
// so inserting a slot stops the build, but swapping two unpinned neighbours of the same type, such
// as click_interval and cursor_flash_cycle, does not.
static_assert(offsetof(PlatformVTable, set_event_loop_quit_on_last_window_closed) ==
              7 * sizeof(void*));
static_assert(offsetof(PlatformVTable, duration_since_start) == 9 * sizeof(void*));
static_assert(offsetof(PlatformVTable, debug_log) == 14 * sizeof(void*));
static_assert(offsetof(PlatformVTable, open_url) == 15 * sizeof(void*));
static_assert(sizeof(PlatformVTable) == 16 * sizeof(void*));

namespace detail {

// The defaults of the optional slots. The window-count default reaches the global context.
Result<Ok, PlatformError> default_process_events(void* self, Duration timeout);
void default_bind_context(void* self, Weak<KorvaContextInner> context);
// quit must be false: the default can keep the loop running but has no way to end it, and it
// asserts on true.
void default_set_event_loop_quit_on_last_window_closed(void* self, bool quit);
std::optional<EventLoopProxy> default_new_event_loop_proxy(void* self);
Duration default_click_interval(void* self);
Duration default_cursor_flash_cycle(void* self);
void default_set_clipboard_text(void* self, std::string_view text, Clipboard clipboard);
std::optional<SharedString> default_clipboard_text(void* self, Clipboard clipboard);
Result<Ok, PlatformError> default_open_url(void* self, std::string_view url);

// The cast checks nothing. It is right only while the object pointer travels with the table made
// for the same T, a pairing that Platform::create sets up.
template <typename T>
T& self_as(void* self) {
    return *static_cast<T*>(self);
}

} // namespace detail

// Builds the table of platform type T. T must provide create_window_adapter, run_event_loop,
// duration_since_start and debug_log; every other operation is optional.
template <typename T>
constexpr PlatformVTable make_platform_vtable() {
    using detail::self_as;
    // Names the missing requirement in one place instead of failing inside a lambda further down.
    // The first three operations must return exactly these types; debug_log only has to accept a
    // string view.
    static_assert(requires(T & p) {
        { p.create_window_adapter() } -> std::same_as<WindowAdapterResult>;
        { p.run_event_loop() } -> std::same_as<Result<Ok, PlatformError>>;
        { p.duration_since_start() } -> std::same_as<Duration>;
        p.debug_log(std::string_view());
    });

    // Every slot starts out null and is assigned below. A new slot needs its assignment here as
    // well, in both branches if it is optional, because the forwarding calls in Platform do not
    // test for null.
    PlatformVTable table{};
    table.destroy = [](void* self) {
        static_cast<T*>(self)->~T();
        heap_deallocate(self);
    };
    table.size = sizeof(T);
    table.align = alignof(T);
    table.create_window_adapter = [](void* self) {
        return self_as<T>(self).create_window_adapter();
    };
    table.run_event_loop = [](void* self) { return self_as<T>(self).run_event_loop(); };
    // The pattern of the optional slots: the requires expression asks at compile time whether T
    // can be called this way. A member with a misspelled name or unsuitable parameters counts as
    // absent, so the default is taken without any compile error.
    if constexpr (requires(T & p, Duration d) { p.process_events(d); }) {
        table.process_events = [](void* self, Duration timeout) {
            return self_as<T>(self).process_events(timeout);
        };
    } else {
        table.process_events = &detail::default_process_events;
    }
    // The probe moves c as the forwarding call does, so a member taking the handle by value or by
    // rvalue reference is found.
    if constexpr (requires(T & p, Weak<KorvaContextInner> c) { p.bind_context(std::move(c)); }) {
        table.bind_context = [](void* self, Weak<KorvaContextInner> context) {
            self_as<T>(self).bind_context(std::move(context));
        };
    } else {
        table.bind_context = &detail::default_bind_context;
    }
    // A platform relying on the default should be asked only once a global context exists: before
    // that there is no window count to raise, and the request has no effect.
    if constexpr (requires(T & p) { p.set_event_loop_quit_on_last_window_closed(true); }) {
        table.set_event_loop_quit_on_last_window_closed = [](void* self, bool quit) {
            self_as<T>(self).set_event_loop_quit_on_last_window_closed(quit);
        };
    } else {
        table.set_event_loop_quit_on_last_window_closed =
            &detail::default_set_event_loop_quit_on_last_window_closed;
    }
    if constexpr (requires(T & p) { p.new_event_loop_proxy(); }) {
        table.new_event_loop_proxy = [](void* self) {
            // The lambda's return type is deduced and must equal the slot's, since function
            // pointers do not convert return types. A member returning a bare EventLoopProxy would
            // be found by the probe and then fail to compile here.
            return self_as<T>(self).new_event_loop_proxy();
        };
    } else {
        table.new_event_loop_proxy = &detail::default_new_event_loop_proxy;
    }
    table.duration_since_start = [](void* self) { return self_as<T>(self).duration_since_start(); };
    if constexpr (requires(T & p) { p.click_interval(); }) {
        table.click_interval = [](void* self) { return self_as<T>(self).click_interval(); };
    } else {
        table.click_interval = &detail::default_click_interval;
    }
    if constexpr (requires(T & p) { p.cursor_flash_cycle(); }) {
        table.cursor_flash_cycle = [](void* self) { return self_as<T>(self).cursor_flash_cycle(); };
    } else {
        table.cursor_flash_cycle = &detail::default_cursor_flash_cycle;
    }
    // The probe's empty view and default clipboard only supply argument types; the expression is
    // never evaluated.
    if constexpr (requires(T & p) { p.set_clipboard_text(std::string_view(), Clipboard()); }) {
        table.set_clipboard_text = [](void* self, std::string_view text, Clipboard clipboard) {
            self_as<T>(self).set_clipboard_text(text, clipboard);
        };
    } else {
        table.set_clipboard_text = &detail::default_set_clipboard_text;
    }
    // Reading and writing are detected separately, so a platform may offer one without the other.
    // With only set_clipboard_text, every read answers with nothing.
    if constexpr (requires(T & p) { p.clipboard_text(Clipboard()); }) {
        table.clipboard_text = [](void* self, Clipboard clipboard) {
            return self_as<T>(self).clipboard_text(clipboard);
        };
    } else {
        table.clipboard_text = &detail::default_clipboard_text;
    }
    // No probe is needed, because the assertion above already demands debug_log. Whatever the
    // member returns is dropped.
    table.debug_log = [](void* self, std::string_view text) { self_as<T>(self).debug_log(text); };
    if constexpr (requires(T & p) { p.open_url(std::string_view()); }) {
        table.open_url = [](void* self, std::string_view url) {
            return self_as<T>(self).open_url(url);
        };
    } else {
        table.open_url = &detail::default_open_url;
    }
    return table;
}

// The installed platform object: owns a T in its own heap block and reaches it through T's
// table. The object never moves.
class Platform {
public:
    template <typename T, typename... Args>
    static Platform create(Args&&... args) {
        // Building T in place means it needs neither a copy nor a move constructor.
        void* block = heap_allocate(sizeof(T), alignof(T));
        return Platform(new (block) T(std::forward<Args>(args)...), &vtable_for<T>);
    }

    // Only the handle moves, so an address obtained from object() stays valid. The null left in
    // the source keeps its destructor from destroying the object a second time.
    Platform(Platform&& other) noexcept
        : self_(std::exchange(other.self_, nullptr))
        , vtable_(other.vtable_) {}
    // Without assignment a live handle can never be switched to another object; replacing a
    // platform means constructing a new handle.
    Platform& operator=(Platform&&) = delete;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    ~Platform() {
        if (self_ != nullptr) {
            vtable_->destroy(self_);
        }
    }

    // Comparing this table's address with that of vtable_for<T> tells whether object() may be cast
    // to T.
    const PlatformVTable& vtable() const { return *vtable_; }
    // The object itself, for callers that know its type (the table's address says which).
    void* object() const { return self_; }

    WindowAdapterResult create_window_adapter() const {
        return vtable_->create_window_adapter(self_);
    }
    // The forwarding calls are const because the handle does not change; the object behind it gets
    // a mutable pointer and may change. None may be made on a moved-from handle, whose self_ is
    // null.
    Result<Ok, PlatformError> run_event_loop() const { return vtable_->run_event_loop(self_); }
    Result<Ok, PlatformError> process_events(Duration timeout) const {
        return vtable_->process_events(self_, timeout);
    }
    void bind_context(Weak<KorvaContextInner> context) const {
        vtable_->bind_context(self_, std::move(context));
    }
    void set_event_loop_quit_on_last_window_closed(bool quit) const {
        vtable_->set_event_loop_quit_on_last_window_closed(self_, quit);
    }
    std::optional<EventLoopProxy> new_event_loop_proxy() const {
        return vtable_->new_event_loop_proxy(self_);
    }
    Duration duration_since_start() const { return vtable_->duration_since_start(self_); }
    Duration click_interval() const { return vtable_->click_interval(self_); }
    Duration cursor_flash_cycle() const { return vtable_->cursor_flash_cycle(self_); }
    void set_clipboard_text(std::string_view text, Clipboard clipboard) const {
        vtable_->set_clipboard_text(self_, text, clipboard);
    }
    std::optional<SharedString> clipboard_text(Clipboard clipboard) const {
        return vtable_->clipboard_text(self_, clipboard);
    }
    void debug_log(std::string_view text) const { vtable_->debug_log(self_, text); }
    Result<Ok, PlatformError> open_url(std::string_view url) const {
        return vtable_->open_url(self_, url);
    }

    // Filled during constant evaluation, so a T that lacks a required operation fails at compile
    // time, when its table is first used, and no setup is needed at run time.
    template <typename T>
    static constexpr PlatformVTable vtable_for = make_platform_vtable<T>();

private:
    Platform(void* self, const PlatformVTable* vtable)
        : self_(self)
        , vtable_(vtable) {}

    void* self_;
    const PlatformVTable* vtable_;
};

} // namespace korva
