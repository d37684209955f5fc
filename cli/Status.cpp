#include "Status.h"

#include "Echo.h"
#include "Options.h"

#include "Platform/Failure.h"
#include "Platform/Message.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Voltmere {

namespace {

// The whole text, a NUL included, so that no reason is ever cut short
// (the echo escapes NULs; this keeps a message whole whatever it holds).
void WriteError(const std::string& Text)
{
    std::fwrite(Text.data(), 1, Text.size(), stderr);
}

bool RowsLeftOut = false;

} // namespace

void LeftRowsOut()
{
    RowsLeftOut = true;
}

void Complain(const std::string& Message)
{
    WriteError("peukert: " + MessageText(Message) + "\n");
}

int FinishOutput(TOutput& Out, int Status)
{
    if (!Out.Flush()) {
        Complain(std::string("cannot write to standard output: ") + std::strerror(Out.FailedErrno()));
        return ExitFailure;
    }
    return RowsLeftOut ? ExitFailure : Status;
}

int EmitReport(const std::function<std::string()>& Report, const std::function<bool()>& BeforeWriting)
{
    TOutput Out(STDOUT_FILENO);
    try {
        Out.Text() = Report();
    } catch (const TFailure& Failure) {
        // An empty message: the failure has been said already, where its
        // details were known (a profile's file, its bad rows named).
        if (*Failure.what() != '\0')
            WriteError(ShortenQuoted(MessageText(Failure.what())) + "\n");
        return ExitFailure;
    }
    if (BeforeWriting && !BeforeWriting())
        return ExitFailure;
    return FinishOutput(Out, 0);
}

int UsageError(const std::string& Message)
{
    WriteError("peukert: " + MessageText(Message) + "\n" + UsageText() + "Try 'peukert --help' for more.\n");
    return ExitUsage;
}

} // namespace Voltmere
