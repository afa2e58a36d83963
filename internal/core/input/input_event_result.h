// What an item answers to a pointer event: InputEventFilterResult before its children see the
// event, InputEventResult when the event is delivered to the item itself.
#pragma once

#include <cstdint>

namespace korva {

enum class InputEventResult : std::uint8_t {
    EventAccepted = 0,
    EventIgnored = 1,
    // Accept, and receive every following pointer event until one is answered otherwise.
    GrabMouse = 2,
    // The item is a drag area and a drag begins.
    StartDrag = 3,
};

class InputEventFilterResult {
public:
    enum class Kind : std::uint8_t {
        // Offer the event to the children; if none accepts it, to this item.
        ForwardEvent = 0,
        // Offer it to the children only.
        ForwardAndIgnore = 1,
        // Like ForwardEvent, and while a descendant holds the grab this item's filter is asked
        // again for every grabbed event and may take the grab over.
        ForwardAndInterceptGrab = 2,
        // Do not offer it to the children; give it to this item.
        Intercept = 3,
        // Keep the event; offer it to the children when the delay elapses with nothing else
        // having happened.
        DelayForwarding = 4,
        // Like ForwardAndIgnore; the item is recorded when no child accepts the event.
        ForwardAndIgnoreRecorded = 5,
    };

    static const InputEventFilterResult ForwardEvent;
    static const InputEventFilterResult ForwardAndIgnore;
    static const InputEventFilterResult ForwardAndInterceptGrab;
    static const InputEventFilterResult Intercept;
    static const InputEventFilterResult ForwardAndIgnoreRecorded;
    static constexpr InputEventFilterResult delay_forwarding(std::uint64_t milliseconds) {
        return InputEventFilterResult(Kind::DelayForwarding, milliseconds);
    }

    constexpr Kind kind() const { return kind_; }
    // The delay of DelayForwarding; 0 for the other kinds.
    constexpr std::uint64_t delay_milliseconds() const { return delay_milliseconds_; }

    friend constexpr bool operator==(const InputEventFilterResult&,
                                     const InputEventFilterResult&) = default;

private:
    constexpr explicit InputEventFilterResult(Kind kind, std::uint64_t delay = 0)
        : kind_(kind)
        , delay_milliseconds_(delay) {}

    Kind kind_;
    std::uint64_t delay_milliseconds_;
};

inline constexpr InputEventFilterResult InputEventFilterResult::ForwardEvent{Kind::ForwardEvent};
inline constexpr InputEventFilterResult InputEventFilterResult::ForwardAndIgnore{
    Kind::ForwardAndIgnore};
inline constexpr InputEventFilterResult InputEventFilterResult::ForwardAndInterceptGrab{
    Kind::ForwardAndInterceptGrab};
inline constexpr InputEventFilterResult InputEventFilterResult::Intercept{Kind::Intercept};
inline constexpr InputEventFilterResult InputEventFilterResult::ForwardAndIgnoreRecorded{
    Kind::ForwardAndIgnoreRecorded};

} // namespace korva
