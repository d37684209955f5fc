#include "Status.h"

#include "Echo.h"
#include "Options.h"

#include "Platform/Failure.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace Voltmere {

void Complain(const std::string& Message)
{
    std::fprintf(stderr, "peukert: %s\n", Message.c_str());
}

int Finish(TOutput& Out, int Status)
{
    if (!Out.Flush()) {
        Complain(std::string("cannot write to standard output: ") + std::strerror(Out.FailedErrno()));
        return ExitFailure;
    }
    return Status;
}

int EmitReport(const std::function<std::string()>& Report)
{
    TOutput Out(STDOUT_FILENO);
    try {
        Out.Text() = Report();
    } catch (const TFailure& Failure) {
        // An empty message: the failure has been said already, where its
        // details were known (a profile's file, its bad rows named).
        if (*Failure.what() != '\0')
            std::fprintf(stderr, "%s\n", ShortenQuoted(ReportText(Failure.what())).c_str());
        return ExitFailure;
    }
    return Finish(Out, 0);
}

int UsageError(const std::string& Message)
{
    std::fprintf(stderr, "peukert: %s\n%sTry 'peukert --help' for more.\n", Message.c_str(), UsageText().c_str());
    return ExitUsage;
}

} // namespace Voltmere
