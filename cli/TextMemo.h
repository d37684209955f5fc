#pragma once
// A fixed-size memo of text functions. A datasheet table repeats its times
// and many of its capacities from row to row, and normalising a field or
// computing a current is a function of the texts alone (the separator is
// fixed for the run); so a row can often reuse what an earlier row worked
// out. Direct-mapped: a new key simply replaces the one in its slot, so the
// memo never grows, whatever the length of the stream. Slots are small and
// hold their texts in place, so a busy memo stays in the processor's cache.
// Where values hardly repeat, a lookup is only a cache miss more, so a memo
// that is seldom hit steps aside for a while and then tries again.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Voltmere {

class TTextMemo {
public:
    // Longer keys and values are computed every time rather than kept.
    static constexpr std::size_t MaxKeyLength = 20;
    static constexpr std::size_t MaxValueLength = 10;

    // SlotBits 12 gives 4096 slots.
    explicit TTextMemo(unsigned SlotBits) : Slots(std::size_t(1) << SlotBits), Mask(Slots.size() - 1) {}

    // The value for Key: a kept one, or Compute(Scratch) writes it into
    // Scratch. The view holds until the next Get or a change of Scratch. A
    // failure Compute raises passes on and leaves nothing behind, so it comes
    // back for the same key.
    template <typename TCompute>
    std::string_view Get(std::string_view Key, std::string& Scratch, TCompute&& Compute)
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
        if (Slot.KeyLength == Key.size() + 1 && std::memcmp(Slot.Key, Key.data(), Key.size()) == 0) {
            ++Hits;
            return {Slot.Value, Slot.ValueLength};
        }
        Compute(Scratch);
        if (Scratch.size() <= MaxValueLength) {
            Slot.KeyLength = static_cast<std::uint8_t>(Key.size() + 1);
            std::memcpy(Slot.Key, Key.data(), Key.size());
            Slot.ValueLength = static_cast<std::uint8_t>(Scratch.size());
            std::memcpy(Slot.Value, Scratch.data(), Scratch.size());
        }
        return Scratch;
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

    // 32 bytes, two to a cache line.
    struct TSlot {
        std::uint8_t KeyLength = 0; // the key's length plus one; 0 for a free slot
        char Key[MaxKeyLength];
        std::uint8_t ValueLength = 0;
        char Value[MaxValueLength];
    };
    static_assert(sizeof(TSlot) == 32);

    static constexpr std::size_t Window = 1 << 16;

    std::vector<TSlot> Slots;
    std::size_t Mask;
    std::size_t Lookups = 0, Hits = 0, Resting = 0;
};

} // namespace Voltmere
