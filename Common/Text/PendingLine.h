#pragma once
// The part of a line read so far, across the pieces a file comes in, held
// to a most characters: past it only the fact that the line was too long is
// kept, so a reader's memory is bounded by a line whatever the file holds.
// The table reader and the loggers' reader keep theirs in one.

#include <cstddef>
#include <string>
#include <string_view>

namespace Voltmere {

class TPendingLine {
public:
    explicit TPendingLine(std::size_t Most) : Most(Most) {}

    void Append(std::string_view Part)
    {
        if (Long)
            return;
        if (Held.size() + Part.size() > Most) {
            Long = true;
            Held.clear();
            Held.shrink_to_fit();
        } else {
            Held.append(Part);
        }
    }
    const std::string& Text() const { return Held; }
    bool TooLong() const { return Long; }
    bool Empty() const { return Held.empty() && !Long; }
    void Clear()
    {
        Held.clear();
        Long = false;
    }

private:
    std::size_t Most;
    std::string Held;
    bool Long = false;
};

} // namespace Voltmere
