#pragma once
// Whether the first record of a --csv input names the columns: guessed from
// the record, or said on the command line.

namespace Voltmere {

enum class THeaderChoice { Guess, Header, NoHeader };

} // namespace Voltmere
