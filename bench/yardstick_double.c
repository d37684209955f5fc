/* The machine's speed for peukert --csv: yardstick.c with the arithmetic in
 * double precision, what a plain C program would do that does not care about
 * the last bit. The same parsing (fread in 1 MiB blocks, fields read to
 * tenths as integers, clamped), the same output format, integers formatted by
 * hand; the currents as C / t in double, the exponent from four log10 in
 * double, both rounded half away from zero in double.
 *
 * It writes peukert's bytes for the rows bench/generate.sh makes (csv_speed.sh
 * checks that with cmp before timing) but not for every row there is: an
 * exponent within a few units of the last bit of a rounding boundary can
 * come out one hundredth apart, which is why peukert takes its exact chain
 * there.
 *
 * Usage: yardstick_double [FILE]     (standard input without FILE)
 * Build: cc -O2 -o yardstick_double yardstick_double.c -lm */
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define BLOCK (1 << 20)

static char Out[BLOCK + 4096];
static size_t OutLength;

static void Flush(void)
{
    if (fwrite(Out, 1, OutLength, stdout) != OutLength) {
        perror("yardstick_double: write");
        exit(1);
    }
    OutLength = 0;
}

static int64_t RoundAway(double X)
{
    if (X >= 0) {
        int64_t Whole = (int64_t)X;
        return X - (double)Whole >= 0.5 ? Whole + 1 : Whole;
    }
    int64_t Whole = (int64_t)-X;
    return -X - (double)Whole >= 0.5 ? -(Whole + 1) : -Whole;
}

/* One decimal, a trailing ".0" dropped. */
static void PutTenths(int64_t Tenths, char After)
{
    char Digits[24];
    int Count = 0;
    int64_t Whole = Tenths / 10;
    do {
        Digits[Count++] = (char)('0' + Whole % 10);
        Whole /= 10;
    } while (Whole != 0);
    while (Count > 0)
        Out[OutLength++] = Digits[--Count];
    if (Tenths % 10 != 0) {
        Out[OutLength++] = '.';
        Out[OutLength++] = (char)('0' + Tenths % 10);
    }
    Out[OutLength++] = After;
}

static void PutHundredths(int64_t Value)
{
    char Digits[24];
    int Count = 0;
    if (Value < 0) {
        Out[OutLength++] = '-';
        Value = -Value;
    }
    do {
        Digits[Count++] = (char)('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    while (Count < 3)
        Digits[Count++] = '0';
    while (Count > 2)
        Out[OutLength++] = Digits[--Count];
    Out[OutLength++] = '.';
    Out[OutLength++] = Digits[1];
    Out[OutLength++] = Digits[0];
    Out[OutLength++] = '\n';
}

static int64_t Clamp(int64_t Value, int64_t Min, int64_t Max)
{
    return Value < Min ? Min : Value > Max ? Max : Value;
}

static void Row(const char* Line, const char* End)
{
    int64_t V[4];
    int Field = 0;
    const char* P = Line;
    for (Field = 0; Field < 4; ++Field) {
        int64_t Value = 0;
        int Decimal = 0;
        while (P < End && *P != ',') {
            if (*P == '.')
                Decimal = 1;
            else
                Value = Value * 10 + (*P - '0');
            ++P;
        }
        V[Field] = Decimal ? Value : Value * 10;
        ++P;
    }
    V[0] = Clamp(V[0], 1, 2000);
    V[1] = Clamp(V[1], 0, 99999);
    V[2] = Clamp(V[2], 1, 2000);
    V[3] = Clamp(V[3], 0, 99999);
    for (Field = 0; Field < 4; ++Field)
        PutTenths(V[Field], ',');

    const double T1 = (double)V[0] / 10.0, C1 = (double)V[1] / 10.0;
    const double T2 = (double)V[2] / 10.0, C2 = (double)V[3] / 10.0;
    const double I1 = C1 / T1, I2 = C2 / T2;
    PutTenths(RoundAway(I1 * 10), ',');
    PutTenths(RoundAway(I2 * 10), ',');
    if (V[1] == 0 || V[3] == 0) {
        fprintf(stderr, "yardstick_double: a capacity of zero; the yardstick takes clean rows only\n");
        exit(1);
    }
    /* Equal currents have no exponent, as in peukert. */
    if (V[1] * V[2] == V[3] * V[0]) {
        const char* Message = V[0] == V[2] ? "Invalid floating point operation.\n" : "Floating point division by zero.\n";
        memcpy(Out + OutLength, Message, strlen(Message));
        OutLength += strlen(Message);
        return;
    }
    const double N = (log10(T2) - log10(T1)) / (log10(I1) - log10(I2));
    PutHundredths(RoundAway(N * 100.0));
}

int main(int argc, char** argv)
{
    FILE* In = argc > 1 ? fopen(argv[1], "rb") : stdin;
    if (In == NULL) {
        perror("yardstick_double");
        return 1;
    }
    static char Buffer[2 * BLOCK];
    size_t Kept = 0;
    int Header = 1;
    for (;;) {
        const size_t Got = fread(Buffer + Kept, 1, BLOCK, In);
        const size_t Have = Kept + Got;
        const char* P = Buffer;
        const char* const End = Buffer + Have;
        for (;;) {
            const char* Break = memchr(P, '\n', (size_t)(End - P));
            if (Break == NULL)
                break;
            if (Header) {
                memcpy(Out + OutLength, P, (size_t)(Break - P));
                OutLength += (size_t)(Break - P);
                memcpy(Out + OutLength, ",I1,I2,n\n", 9);
                OutLength += 9;
                Header = 0;
            } else {
                Row(P, Break);
            }
            if (OutLength >= BLOCK)
                Flush();
            P = Break + 1;
        }
        Kept = (size_t)(End - P);
        memmove(Buffer, P, Kept);
        if (Got == 0)
            break;
    }
    if (Kept > 0)
        Row(Buffer, Buffer + Kept);
    Flush();
    return 0;
}
