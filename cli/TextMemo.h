#pragma once
// A fixed-size memo of text functions. A datasheet table repeats its times
// and many of its capacities from row to row, and normalising a field or
// computing a current is a function of the texts alone (the separator is
// fixed for the run); so a row can often reuse what an earlier row worked
// out. Direct-mapped: a new key simply replaces the one in its slot, so the
// memo never grows, whatever the length of the stream.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

class TTextMemo {
public:
    // Keys longer than this are computed every time rather than kept.
    static constexpr std::size_t MaxKeyLength = 40;

    explicit TTextMemo(std::size_t SlotCount) : Slots(SlotCount) {}

    // Compute(Out) writes the value for Key into Out; a failure it raises
    // passes on and leaves nothing behind, so it comes back for the same key.
    template <typename TCompute>
    void Get(std::string_view Key, std::string& Out, TCompute&& Compute)
    {
        if (Key.size() > MaxKeyLength) {
            Compute(Out);
            return;
        }
        TSlot& Slot = Slots[std::hash<std::string_view>{}(Key) % Slots.size()];
        if (Slot.Used && Slot.Key == Key) {
            Out = Slot.Value;
            return;
        }
        Compute(Out);
        Slot.Used = true;
        Slot.Key = Key;
        Slot.Value = Out;
    }

private:
    struct TSlot {
        bool Used = false;
        std::string Key, Value;
    };
    std::vector<TSlot> Slots;
};

} // namespace Voltmere
