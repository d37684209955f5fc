#include "Locale.h"

#include "FloatText.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace Voltmere {

// Declared with the number text routines (Common/Calculator/NumberText.h),
// whose StrToScaled reads it; kept here next to its setter so that nothing
// else owns it. 0 until start-up sets it.
char SystemDecimalChar = 0;

void SetDecimalSeparator(char Separator)
{
    SystemDecimalChar = Separator;
    DecimalSeparator = Separator;
}

char UsableDecimalSeparator()
{
    const char Separator = SystemDecimalSeparator();
    return Separator == NoSeparator ? '.' : Separator;
}

char DecimalSeparatorOf(const char* LocaleName)
{
    locale_t Locale = newlocale(LC_NUMERIC_MASK, LocaleName, locale_t(0));
    if (Locale == locale_t(0))
        return '.';
    const char* Radix = nl_langinfo_l(RADIXCHAR, Locale);
    char Result = '.';
    if (Radix == nullptr || Radix[0] == '\0')
        Result = NoSeparator;
    else if (std::strlen(Radix) == 1)
        Result = Radix[0];
    freelocale(Locale);
    return Result;
}

} // namespace Voltmere
