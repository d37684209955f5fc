#pragma once
// A fixed-size memo of text functions. A datasheet table repeats its times
// and many of its capacities from row to row, and normalising a field or
// computing a current is a function of the texts alone (the separator is
// fixed for the run); so a row can often reuse what an earlier row worked
// out. Direct-mapped: a new key simply replaces the one in its slot, so the
// memo never grows, whatever the length of the stream. Where values hardly
// repeat, a lookup is only a cache miss more, so a memo that is seldom hit
// steps aside for a while and then tries again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

class TTextMemo {
public:
    // Keys longer than this are computed every time rather than kept.
    static constexpr std::size_t MaxKeyLength = 40;

    // SlotBits 12 gives 4096 slots.
    explicit TTextMemo(unsigned SlotBits) : Slots(std::size_t(1) << SlotBits), Mask(Slots.size() - 1) {}

    // The value for Key: a kept one, or Compute(Text) writes it into Text,
    // which is a slot's own or, for a key too long to keep, Scratch. The
    // reference holds until the next Get. A failure Compute raises passes on
    // and leaves nothing behind, so it comes back for the same key.
    template <typename TCompute>
    const std::string& Get(std::string_view Key, std::string& Scratch, TCompute&& Compute)
    {
        if (Key.size() > MaxKeyLength || Resting > 0) {
            if (Resting > 0)
                --Resting;
            Compute(Scratch);
            return Scratch;
        }
        if (++Lookups == Window) {
            if (Hits < Window / 8)
                Resting = 16 * Window;
            Lookups = Hits = 0;
        }
        TSlot& Slot = Slots[Hash(Key) & Mask];
        if (Slot.Used && Slot.Key == Key) {
            ++Hits;
            return Slot.Value;
        }
        Slot.Used = false;
        Compute(Slot.Value);
        Slot.Key = Key;
        Slot.Used = true;
        return Slot.Value;
    }

private:
    // FNV-1a: keys are a few characters, and the slot count is a power of
    // two, so a lookup costs neither a division nor a library call.
    static std::size_t Hash(std::string_view Key)
    {
        std::uint64_t H = 14695981039346656037ull;
        for (const char C : Key) {
            H ^= static_cast<unsigned char>(C);
            H *= 1099511628211ull;
        }
        return static_cast<std::size_t>(H ^ (H >> 29));
    }

    struct TSlot {
        bool Used = false;
        std::string Key, Value;
    };
    static constexpr std::size_t Window = 1 << 16;

    std::vector<TSlot> Slots;
    std::size_t Mask;
    std::size_t Lookups = 0, Hits = 0, Resting = 0;
};

} // namespace Voltmere
