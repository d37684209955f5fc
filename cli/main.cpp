// peukert: Peukert's exponent from two capacity ratings, on the command line.
//
//   argv -> SplitArguments (options apart from values that may begin with "-")
//        -> QCommandLineParser (the options, --help, --version)
//        -> the values normalised as the window's fields, t1 C1 t2 C2
//        -> the result, the explanation, the runtime at a load, or --csv rows
//
// A failure of the core in a single calculation ends here, in main, as the
// window's message on standard error; in --csv a row's failure is that row's
// result instead, and the rows after it go on. Usage errors exit with 2,
// failures with 1.

#include "Arguments.h"
#include "CsvTable.h"
#include "Ratings.h"

#include "Common/NumberText.h"
#include "Platform/Failure.h"
#include "Platform/FloatText.h"
#include "Platform/Locale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Voltmere;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// The tool writes its output and nothing else; a Qt diagnostic (a locale
// warning, say) must not land in a script's standard error.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void Print(const std::string& Text)
{
    std::fwrite(Text.data(), 1, Text.size(), stdout);
}

// The message, the usage lines of the help and where the rest is.
int UsageError(const QCommandLineParser& Parser, const std::string& Message)
{
    const QString Help = Parser.helpText();
    const QString Usage = Help.left(Help.indexOf(QLatin1String("\n\n")));
    const QByteArray Called = QCoreApplication::arguments().value(0, QStringLiteral("peukert")).toLocal8Bit();
    std::fprintf(stderr, "peukert: %s\n%s\nTry '%s --help' for more.\n", Message.c_str(),
                 Usage.toLocal8Bit().constData(), Called.constData());
    return ExitUsage;
}

int Finish()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "peukert: cannot write: %s\n", std::strerror(errno));
        return ExitFailure;
    }
    return 0;
}

int RunCsv(const std::vector<std::string>& Values)
{
    const bool FromStdin = Values.empty() || Values[0] == "-";
    std::FILE* In = FromStdin ? stdin : std::fopen(Values[0].c_str(), "rb");
    if (!In) {
        std::fprintf(stderr, "peukert: cannot open '%s': %s\n", Values[0].c_str(), std::strerror(errno));
        return ExitFailure;
    }
    const TCsvOutcome Outcome = ConvertCsv(In, stdout);
    if (!FromStdin)
        std::fclose(In);
    if (!Outcome.Error.empty()) {
        std::fprintf(stderr, "peukert: %s\n", Outcome.Error.c_str());
        return ExitFailure;
    }
    return Outcome.FailedRows > 0 ? ExitFailure : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The values are read from argv as they came, before Qt sees them.
    const std::vector<const char*> Arguments(argv, argv + argc);
    qInstallMessageHandler(QuietMessages);
    QCoreApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("peukert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VOLTMERE_VERSION));

    const char Separator = SystemDecimalSeparator();
    SystemDecimalChar = Separator == NoSeparator ? '.' : Separator;
    DecimalSeparator = SystemDecimalChar;

    QCommandLineParser Parser;
    // The second usage line, under the one the parser writes with the
    // program's name as it was called.
    const QString Called = QCoreApplication::arguments().value(0, QStringLiteral("peukert"));
    Parser.setApplicationDescription(QStringLiteral("       ") + Called + QStringLiteral(" [options] --csv [FILE]\n") + QStringLiteral(
        "\n"
        "Peukert's exponent of a battery from two capacity ratings: C1 ampere-hours\n"
        "over t1 hours and C2 ampere-hours over t2 hours (a C5 and a C20 rating, say).\n"
        "Values are taken as the Voltmere window takes them: cleaned, rounded to one\n"
        "decimal and clamped to 0.1-200 h and 0-9999.9 Ah. A value may begin with '-';\n"
        "'--' ends the options.\n"
        "\n"
        "Exit status: 0 done, 1 a calculation (or a CSV row) failed, 2 usage error."));
    const QCommandLineOption HelpOption = Parser.addHelpOption();
    const QCommandLineOption VersionOption = Parser.addVersionOption();
    const QCommandLineOption ExplainOption(
        QStringLiteral("explain"),
        QStringLiteral("Show the normalised values, the discharge currents and the equation."));
    const QCommandLineOption LoadOption(
        QStringLiteral("load"),
        QStringLiteral("Also show the runtime and the capacity delivered at a constant load of <amperes>."),
        QStringLiteral("amperes"));
    const QCommandLineOption CsvOption(
        QStringLiteral("csv"),
        QStringLiteral("Read rows t1,C1,t2,C2 from FILE, or standard input when FILE is "
                       "missing or '-', and write each back normalised, with the currents "
                       "and the exponent (or the failure) appended."));
    Parser.addOption(ExplainOption);
    Parser.addOption(LoadOption);
    Parser.addOption(CsvOption);
    Parser.addPositionalArgument(QStringLiteral("t1"), QStringLiteral("Hours of the first rating."),
                                 QStringLiteral("t1"));
    Parser.addPositionalArgument(QStringLiteral("C1"), QStringLiteral("Ampere-hours of the first rating."),
                                 QStringLiteral("C1"));
    Parser.addPositionalArgument(QStringLiteral("t2"), QStringLiteral("Hours of the second rating."),
                                 QStringLiteral("t2"));
    Parser.addPositionalArgument(QStringLiteral("C2"), QStringLiteral("Ampere-hours of the second rating."),
                                 QStringLiteral("C2"));

    std::vector<TOptionName> Known;
    for (const QCommandLineOption& Option : {HelpOption, VersionOption, ExplainOption, LoadOption, CsvOption})
        for (const QString& Name : Option.names())
            Known.push_back({Name.toStdString(), !Option.valueName().isEmpty()});
    Known.push_back({"help-all", false});

    const TSplitArguments Split = SplitArguments(static_cast<int>(Arguments.size()), Arguments.data(), Known);
    QStringList Options;
    for (const std::string& Option : Split.Options)
        Options << QString::fromLocal8Bit(Option.c_str());
    if (!Parser.parse(Options))
        return UsageError(Parser, Parser.errorText().toStdString());
    if (Parser.isSet(HelpOption) || Parser.isSet(QStringLiteral("help-all")))
        Parser.showHelp(0);
    if (Parser.isSet(VersionOption))
        Parser.showVersion();

    const bool Explain = Parser.isSet(ExplainOption);
    const bool WithLoad = Parser.isSet(LoadOption);
    if (Parser.isSet(CsvOption)) {
        if (Explain || WithLoad)
            return UsageError(Parser, "--csv cannot be combined with --explain or --load");
        if (Split.Values.size() > 1)
            return UsageError(Parser, "--csv reads one FILE at most");
        const int Status = RunCsv(Split.Values);
        const int Written = Finish();
        return Status != 0 ? Status : Written;
    }

    if (Split.Values.size() != 4)
        return UsageError(Parser, "expected four values, t1 C1 t2 C2, but got " + std::to_string(Split.Values.size()));
    long double Load = 0;
    if (WithLoad) {
        const std::string LoadText = Parser.value(LoadOption).toLocal8Bit().toStdString();
        if (!TryLoadFromText(LoadText, Load))
            return UsageError(Parser, "the load must be a current in amperes above zero, not '" + LoadText + "'");
    }
    const TRatings Typed{Split.Values[0], Split.Values[1], Split.Values[2], Split.Values[3]};
    if (const std::string_view Empty = EmptyRating(Typed); !Empty.empty())
        return UsageError(Parser, std::string(Empty) + " is empty");

    try {
        const TRatings Ratings = NormaliseRatings(Typed);
        std::string Output;
        if (Explain)
            Output = ExplainLines(Ratings);
        else if (WithLoad)
            Output = "n = " + ResultLines(Ratings);
        else
            Output = ResultLines(Ratings);
        if (WithLoad)
            Output += LoadLines(Ratings, Load);
        Print(Output);
    } catch (const TFailure& Failure) {
        std::fprintf(stderr, "%s\n", ReportText(Failure.what()).c_str());
        return ExitFailure;
    }
    return Finish();
}
