// The command-line tool through its real executable: what a script sees on
// standard output, standard error and in the exit status.

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Status stays -1 when the tool does not start, crashes or runs out of time. The tests expect 0, 1
// or 2, so such a run cannot pass for a result.
struct TRun {
    int Status = -1;
    QByteArray Out, Err;
};

// The C locale pins the decimal separator to "." whatever the machine uses.
// With OneCore the tool may use one core only, and so converts CSV rows on
// its own thread instead of on workers.
TRun Run(const QStringList& Arguments, const QByteArray& Input = {}, bool OneCore = false)
{
    QProcess Process;
    // The machine's own environment is kept, since the tool may need its search paths, and one
    // variable is replaced. LC_ALL takes precedence over LANG and the other LC_ variables.
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    Process.setProcessEnvironment(Environment);
    // taskset restricts the process to core 0 and then becomes the tool, so the output and the
    // exit status read below are the tool's own.
    if (OneCore)
        Process.start(QStringLiteral("taskset"), QStringList{"-c", "0", PEUKERT_EXECUTABLE} + Arguments);
    else
        Process.start(QStringLiteral(PEUKERT_EXECUTABLE), Arguments);
    // This also covers a program that cannot be found.
    if (!Process.waitForStarted())
        return {};
    Process.write(Input);
    // The channel closes once the pending input is written. Without it a tool that reads standard
    // input would wait for more until the timeout below. Waiting for the end also moves data both
    // ways, so large input and output do not block each other.
    Process.closeWriteChannel();
    // The exit code means nothing after a crash, hence the check of exitStatus. A tool still
    // running after 60 seconds is killed when Process is destroyed.
    if (!Process.waitForFinished(60000) || Process.exitStatus() != QProcess::NormalExit)
        return {};
    return {Process.exitCode(), Process.readAllStandardOutput(), Process.readAllStandardError()};
}

} // namespace

// The tests share no state: each call of Run starts a new process, so they can run alone or in any
// order.
class TstPeukert : public QObject {
    Q_OBJECT

private slots:
    void Calculates_data();
    void Calculates();
    void UsageErrors_data();
    void UsageErrors();
    void Csv_data();
    void Csv();
    void CsvKeepsOrderOverManyBatches_data();
    void CsvKeepsOrderOverManyBatches();
    void CsvFromFile();
    void CsvOpenQuoteDoesNotSwallowTheStream();
    void Version();
    void Help();
};

// Each row fills either Out or Err and leaves the other empty. A failure must print no partial
// result, and a success must print no warning on standard error.
void TstPeukert::Calculates_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<int>("Status");
    QTest::addColumn<QByteArray>("Out");
    QTest::addColumn<QByteArray>("Err");

    const QByteArray None;
    QTest::newRow("C5 100 Ah against C20 120 Ah") << QStringList{"5", "100", "20", "120"} << 0 << QByteArray("1.15\n") << None;
    // I1 = 10 and I2 = 5.5, so n = log 2 / log (10 / 5.5) = 1.159.
    QTest::newRow("C10 100 Ah against C20 110 Ah") << QStringList{"10", "100", "20", "110"} << 0 << QByteArray("1.16\n") << None;
    QTest::newRow("C5 85 Ah against C20 100 Ah") << QStringList{"5", "85", "20", "100"} << 0 << QByteArray("1.13\n") << None;
    // The longer discharge has the higher current here, 30 A against 20 A, so the denominator is
    // negative. The tool reports -1.71 as a result, not as a failure.
    QTest::newRow("a negative exponent") << QStringList{"5", "100", "10", "300"} << 0 << QByteArray("-1.71\n") << None;
    QTest::newRow("equal times give zero, never minus zero") << QStringList{"10", "100", "10", "120"} << 0 << QByteArray("0.00\n") << None;
    // Swapping the ratings changes the sign of both differences, which leaves their quotient as it
    // was.
    QTest::newRow("swapped ratings give the same exponent") << QStringList{"20", "120", "5", "100"} << 0 << QByteArray("1.15\n") << None;

    QTest::newRow("a leading minus is no option and no sign") << QStringList{"5", "-100", "20", "-120"} << 0 << QByteArray("1.15\n") << None;
    QTest::newRow("a minus on the first value") << QStringList{"-5", "100", "-20", "120"} << 0 << QByteArray("1.15\n") << None;
    // Read as a time, "-h" has no digits and becomes the minimum 0.1. I1 is then 1000 A and n =
    // log 200 / log (1000 / 6) = 1.04.
    QTest::newRow("after -- even -h is a value") << QStringList{"--", "-h", "100", "20", "120"} << 0 << QByteArray("1.04\n") << None;
    QTest::newRow("options may follow the values") << QStringList{"5", "100", "20", "120", "--load", "6"} << 0
                                                     << QByteArray("n = 1.15\nRuntime = 20 h\nCapacity delivered = 120 Ah\n") << None;

    QTest::newRow("letters in a time read as the minimum 0.1") << QStringList{"abc", "100", "20", "120"} << 0 << QByteArray("1.04\n") << None;
    QTest::newRow("spaces inside a value are dropped") << QStringList{" 1 0 ", "100", "20", "110"} << 0 << QByteArray("1.16\n") << None;
    // 99,96 rounds to 100. Were the comma merely dropped, 9996 Ah would give 0.24.
    QTest::newRow("a decimal comma is the first mark") << QStringList{"5", "99,96", "20", "120"} << 0 << QByteArray("1.15\n") << None;

    const QByteArray ZeroDivide("Floating point division by zero.\n");
    const QByteArray InvalidOp("Invalid floating point operation.\n");
    QTest::newRow("capacity 0 is the logarithm of zero") << QStringList{"5", "0", "20", "120"} << 1 << None << ZeroDivide;
    QTest::newRow("letters in a capacity read as 0") << QStringList{"5", "100", "20", "x"} << 1 << None << ZeroDivide;
    // Both currents are 10 A, so the denominator is zero while the numerator is log 2. With equal
    // times as well, as in the next row, it is zero over zero and the message differs.
    QTest::newRow("equal currents over different times") << QStringList{"10", "100", "20", "200"} << 1 << None << ZeroDivide;
    QTest::newRow("equal currents over equal times") << QStringList{"10", "100", "10", "100"} << 1 << None << InvalidOp;
    // 10 to the 18th itself fits a signed 64-bit integer, ten times it does not.
    QTest::newRow("a value beyond 64 bits fails in its normalisation")
        << QStringList{"5", "1000000000000000000", "20", "120"} << 1 << None << InvalidOp;
    // The C2 of 0 alone would give the division by zero. The other message shows that the values
    // are normalised before any logarithm is taken.
    QTest::newRow("t1 fails before a later bad C1")
        << QStringList{"10000000000000000000", "1000000000000000000", "20", "0"} << 1 << None << InvalidOp;

    QTest::newRow("explain the worked example") << QStringList{"--explain", "5", "100", "20", "120"} << 0
        << QByteArray("t1 = 5 h\nC1 = 100 Ah\nt2 = 20 h\nC2 = 120 Ah\nI1 = 20 A\nI2 = 6 A\n"
                      "n = (log 20 - log 5) / (log 20 - log 6) = 1.15\nn = 1.15\n")
        << None;
    // The currents are rounded for display but not for n. I2 is 33.4 / 200 = 0.167, which gives
    // 0.90; the 0.2 that is shown would give 0.92.
    QTest::newRow("explain shows the values normalised") << QStringList{"--explain", "0", "-80", "250", "33,35"} << 0
        << QByteArray("t1 = 0.1 h\nC1 = 80 Ah\nt2 = 200 h\nC2 = 33.4 Ah\nI1 = 800 A\nI2 = 0.2 A\n"
                      "n = (log 200 - log 0.1) / (log 800 - log 0.2) = 0.90\nn = 0.90\n"
                      "Note: n lies outside 1.00 to 1.50, the range battery monitors accept.\n")
        << None;
    QTest::newRow("explain notes an exponent above 1.50") << QStringList{"--explain", "5", "100", "20", "160"} << 0
        << QByteArray("t1 = 5 h\nC1 = 100 Ah\nt2 = 20 h\nC2 = 160 Ah\nI1 = 20 A\nI2 = 8 A\n"
                      "n = (log 20 - log 5) / (log 20 - log 8) = 1.51\nn = 1.51\n"
                      "Note: n lies outside 1.00 to 1.50, the range battery monitors accept.\n")
        << None;
    // I2 is 7.935 and n = 1.4996, shown as 1.50, the last value without a note. The 7.9 that is
    // shown would give 1.49.
    QTest::newRow("explain at 1.50 as shown has no note") << QStringList{"--explain", "5", "100", "20", "158.7"} << 0
        << QByteArray("t1 = 5 h\nC1 = 100 Ah\nt2 = 20 h\nC2 = 158.7 Ah\nI1 = 20 A\nI2 = 7.9 A\n"
                      "n = (log 20 - log 5) / (log 20 - log 7.9) = 1.50\nn = 1.50\n")
        << None;
    // The values and currents are known before n fails, so they must be held back until the
    // exponent has been worked out.
    QTest::newRow("explain prints nothing when the exponent fails") << QStringList{"--explain", "10", "100", "20", "200"} << 1
                                                                     << None << ZeroDivide;

    QTest::newRow("the load of the second rating runs its time")
        << QStringList{"--load", "6", "5", "100", "20", "120"} << 0
        << QByteArray("n = 1.15\nRuntime = 20 h\nCapacity delivered = 120 Ah\n") << None;
    // The runtime is t2 * (I2 / load)^n = 20 * 0.3^n. With n rounded to 1.15 the capacity would
    // come out as 100.2 Ah instead of 100.
    QTest::newRow("the load of the first rating runs its time, n unrounded")
        << QStringList{"--load=20", "5", "100", "20", "120"} << 0
        << QByteArray("n = 1.15\nRuntime = 5 h\nCapacity delivered = 100 Ah\n") << None;
    // 20 * 3^1.1514 = 70.86 h, and times 2 A that is 141.7 Ah. The capacity comes from the
    // unrounded runtime, as 70.9 * 2 would be 141.8. The note appears because 2 A lies below both
    // measured currents; its factor is 6 / 2.
    QTest::newRow("a light load runs longer and delivers more")
        << QStringList{"--load", "2", "5", "100", "20", "120"} << 0
        << QByteArray("n = 1.15\nRuntime = 70.9 h\nCapacity delivered = 141.7 Ah\n"
                      "Note: the runtime is extrapolated: 2 A is 3 times below the lowest current measured, 6 A.\n")
        << None;
    QTest::newRow("a load with explain")
        << QStringList{"--explain", "--load", "0.5", "5", "100", "20", "120"} << 0
        << QByteArray("t1 = 5 h\nC1 = 100 Ah\nt2 = 20 h\nC2 = 120 Ah\nI1 = 20 A\nI2 = 6 A\n"
                      "n = (log 20 - log 5) / (log 20 - log 6) = 1.15\nn = 1.15\n"
                      "Runtime = 349.7 h\nCapacity delivered = 174.8 Ah\n"
                      "Note: the runtime is extrapolated: 0.5 A is 12 times below the lowest current measured, 6 A.\n")
        << None;
    QTest::newRow("a load does not hide a failure") << QStringList{"--load", "2", "5", "0", "20", "120"} << 1 << None << ZeroDivide;
}

void TstPeukert::Calculates()
{
    QFETCH(QStringList, Arguments);
    QFETCH(int, Status);
    QFETCH(QByteArray, Out);
    QFETCH(QByteArray, Err);
    // A run that broke down returns empty output with status -1. It fails on whichever text the
    // row expects.
    const TRun R = Run(Arguments);
    // Standard error is compared first, so that an unexpected failure shows the tool's own message
    // rather than just missing output.
    QCOMPARE(R.Err, Err);
    QCOMPARE(R.Out, Out);
    QCOMPARE(R.Status, Status);
}

// Message is a part of the expected text, not the whole of it, because the usage text follows it
// on standard error.
void TstPeukert::UsageErrors_data()
{
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QByteArray>("Message");

    QTest::newRow("no values") << QStringList{} << QByteArray("Expected four values, t1 C1 t2 C2, but got 0.");
    QTest::newRow("three values") << QStringList{"5", "100", "20"} << QByteArray("but got 3");
    QTest::newRow("five values") << QStringList{"5", "100", "20", "120", "7"} << QByteArray("but got 5");
    QTest::newRow("an empty value") << QStringList{"5", "100", "", "120"} << QByteArray("t2 is empty");
    // Spaces alone count as empty, whereas letters alone are read as a number: 0.1 for a time, 0
    // for a capacity.
    QTest::newRow("a value of spaces") << QStringList{"5", "   ", "20", "120"} << QByteArray("C1 is empty");
    QTest::newRow("a misspelt option") << QStringList{"--explian", "5", "100", "20", "120"} << QByteArray("Unknown option '--explian'");
    QTest::newRow("a load without a value") << QStringList{"5", "100", "20", "120", "--load"} << QByteArray("Option '--load' needs a value.");
    QTest::newRow("a zero load") << QStringList{"--load", "0", "5", "100", "20", "120"} << QByteArray("--load '0' is not a number above zero");
    // The option takes the next argument as its value even when that begins with a minus. Unlike
    // the four ratings, a load does not have its sign dropped.
    QTest::newRow("a negative load") << QStringList{"--load", "-2", "5", "100", "20", "120"} << QByteArray("--load '-2' is negative: currents from 0.000001 to 100000 A.");
    // A load is read strictly. In a rating the same letter would simply be ignored.
    QTest::newRow("a load that is no number") << QStringList{"--load", "2x", "5", "100", "20", "120"} << QByteArray("--load '2x' is not a number above zero");
    QTest::newRow("csv with explain") << QStringList{"--csv", "--explain"} << QByteArray("--csv cannot be combined");
    QTest::newRow("csv with two files") << QStringList{"--csv", "a.csv", "b.csv"} << QByteArray("one FILE at most");
}

void TstPeukert::UsageErrors()
{
    QFETCH(QStringList, Arguments);
    QFETCH(QByteArray, Message);
    const TRun R = Run(Arguments);
    // 2 marks a wrong call; a calculation or a CSV record that fails gives 1. A script can tell
    // the two apart by this.
    QCOMPARE(R.Status, 2);
    QCOMPARE(R.Out, QByteArray());
    QVERIFY2(R.Err.startsWith("peukert: "), R.Err.constData());
    QVERIFY2(R.Err.contains(Message), R.Err.constData());
    QVERIFY2(R.Err.contains("Usage: "), R.Err.constData());
}

void TstPeukert::Csv_data()
{
    QTest::addColumn<QByteArray>("Input");
    QTest::addColumn<QByteArray>("Output");
    QTest::addColumn<int>("Status");

    QTest::newRow("an empty file") << QByteArray() << QByteArray() << 0;
    QTest::newRow("a header passes through with the new columns")
        << QByteArray("t1,C1,t2,C2\n5,100,20,120\n10,100,20,110\n")
        << QByteArray("t1,C1,t2,C2,I1,I2,n\n5,100,20,120,20,6,1.15\n10,100,20,110,10,5.5,1.16\n") << 0;
    // No header option is given in these rows, so the tool decides from the first record whether
    // it is a header.
    QTest::newRow("a header alone") << QByteArray("Hours,Ah,Hours,Ah\n") << QByteArray("Hours,Ah,Hours,Ah,I1,I2,n\n") << 0;
    QTest::newRow("rows without a header") << QByteArray("5,85,20,100\n5,100,10,300\n")
                                           << QByteArray("5,85,20,100,17,5,1.13\n5,100,10,300,20,30,-1.71\n") << 0;
    QTest::newRow("quoted decimal commas") << QByteArray("\"7,25\",\"100,04\",20,\"120,0\"\n")
                                           << QByteArray("7.3,100,20,120,13.7,6,1.22\n") << 0;
    QTest::newRow("values are normalised as the fields would be")
        << QByteArray("0,-80,250,\" 1 2 3 4 5 \"\n") << QByteArray("0.1,80,200,9999.9,800,50,2.74\n") << 0;
    // Failed rows are written in place and the rows after them are still converted. One failure is
    // enough to make the exit status 1.
    QTest::newRow("a bad row among good ones keeps its place")
        << QByteArray("t1,C1,t2,C2\n5,100,20,120\n5,0,20,120\n10,100,20,200\n5,85,20,100\n")
        << QByteArray("t1,C1,t2,C2,I1,I2,n\n5,100,20,120,20,6,1.15\n5,0,20,120,0,6,Floating point division by zero.\n"
                      "10,100,20,200,10,10,Floating point division by zero.\n5,85,20,100,17,5,1.13\n")
        << 1;
    QTest::newRow("a failed normalisation leaves the rest as read")
        << QByteArray("5,1000000000000000000,20,\"1,5\"\n")
        << QByteArray("5,1000000000000000000,20,\"1,5\",,,Invalid floating point operation.\n") << 1;
    QTest::newRow("a short row fails, the next goes on")
        << QByteArray("5,100,20\n5,100,20,120\n") << QByteArray("5,100,20,,,,Expected 4 values but found 3 (line 1)\n5,100,20,120,20,6,1.15\n") << 1;
    QTest::newRow("a fifth column is kept after the results") << QByteArray("5,100,20,120,7\n") << QByteArray("5,100,20,120,20,6,1.15,7\n") << 0;
    QTest::newRow("an empty value fails") << QByteArray("5,,20,120\n") << QByteArray("5,,20,120,,,C1 is empty\n") << 1;
    // The two empty fields at the end come back after the results as two commas, and the row still
    // counts as having four values.
    QTest::newRow("padding after the four values is no value, and kept in place")
        << QByteArray("5,100,20,120,,\n") << QByteArray("5,100,20,120,20,6,1.15,,\n") << 0;
    QTest::newRow("a spreadsheet's empty row keeps its place")
        << QByteArray("5,100,20,120\n,,,\n5,85,20,100\n") << QByteArray("5,100,20,120,20,6,1.15\n,,,,,,\n5,85,20,100,17,5,1.13\n") << 0;
    // Output lines end in a plain LF whatever the input used, and the last row gets a line end it
    // did not have.
    QTest::newRow("CRLF line ends and no line end at the last row")
        << QByteArray("t1,C1,t2,C2\r\n5,100,20,120\r\n5,85,20,100")
        << QByteArray("t1,C1,t2,C2,I1,I2,n\n5,100,20,120,20,6,1.15\n5,85,20,100,17,5,1.13\n") << 0;
    QTest::newRow("a header field with a comma and quotes is quoted again")
        << QByteArray("\"t1, \"\"h\"\"\",C1,t2,C2\n") << QByteArray("\"t1, \"\"h\"\"\",C1,t2,C2,I1,I2,n\n") << 0;
    // The second row is converted as data: its words read as 0.1 for the times and 0 for the
    // capacities, so both currents are 0 and the logarithm fails.
    QTest::newRow("only the first row can be a header")
        << QByteArray("5,100,20,120\nHours,Ah,Hours,Ah\n")
        << QByteArray("5,100,20,120,20,6,1.15\n0.1,0,0.1,0,0,0,Floating point division by zero.\n") << 1;
    // The values become 12, 80, 0.1 and 100, since 0,04 rounds to 0 and is raised to the minimum.
    // I1 = 80 / 12 = 6.7, I2 = 100 / 0.1 = 1000 and n = 0.96.
    QTest::newRow("a first row of numbers is data, however messy")
        << QByteArray("\" 1 2 \",\"-80\",\"0,04\",100\n") << QByteArray("12,80,0.1,100,6.7,1000,0.96\n") << 0;
}

void TstPeukert::Csv()
{
    QFETCH(QByteArray, Input);
    QFETCH(QByteArray, Output);
    QFETCH(int, Status);
    const TRun R = Run({"--csv"}, Input);
    QCOMPARE(R.Out, Output);
    // A failed record is said once more on standard error, as a count.
    if (Status == 0)
        QCOMPARE(R.Err, QByteArray());
    else
        QVERIFY2(R.Err.contains(" records failed, the first on line "), R.Err.constData());
    QCOMPARE(R.Status, Status);
}

void TstPeukert::CsvKeepsOrderOverManyBatches_data()
{
    QTest::addColumn<bool>("OneCore");
    QTest::newRow("on every core the tool may use") << false;
    QTest::newRow("on one core") << true;
}

void TstPeukert::CsvKeepsOrderOverManyBatches()
{
    QFETCH(bool, OneCore);
    // Skipped rather than failed, because a missing taskset says nothing about the tool.
    if (OneCore && QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty())
        QSKIP("taskset (util-linux) is not installed");
    // Far more rows than one batch. Every sixth row fails on an empty C1 and
    // so comes back as read, with its row number: any row out of its place
    // shows.
    const QByteArray Cycle[][2] = {
        {"5,100,20,120", "5,100,20,120,20,6,1.15"},
        {"10,100,20,110", "10,100,20,110,10,5.5,1.16"},
        {"5,85,20,100", "5,85,20,100,17,5,1.13"},
        {"5,100,10,300", "5,100,10,300,20,30,-1.71"},
        {"10,100,10,120", "10,100,10,120,10,12,0.00"},
    };
    // 60000 is a multiple of 6, so exactly 10000 rows fail. With the header that makes the 60001
    // records in the message below.
    constexpr int Rows = 60000;
    QByteArray Input("t1,C1,t2,C2\n");
    QByteArray Expected("t1,C1,t2,C2,I1,I2,n\n");
    for (int I = 0; I < Rows; ++I) {
        // The remainders 0 to 4 pick a row from Cycle, which has five entries, so 5 must not reach
        // it.
        if (I % 6 == 5) {
            // The number stands in the t1 column. On a row that converts, 59999 would be lowered
            // to 200 and no longer tell its place; a row that fails on an empty value keeps it.
            const QByteArray Row = QByteArray::number(I) + ",,20,120";
            Input += Row + "\n";
            Expected += Row + ",,,C1 is empty\n";
        } else {
            Input += Cycle[I % 6][0] + "\n";
            Expected += Cycle[I % 6][1] + "\n";
        }
    }
    const TRun R = Run({"--csv"}, Input, OneCore);
    QCOMPARE(R.Status, 1);
    QCOMPARE(R.Err, QByteArray("peukert: 10000 of 60001 records failed, the first on line 7; the n column says why.\n"));
    // Counting the lines first tells a lost or doubled row apart from one that is out of order,
    // which the comparison below catches.
    QCOMPARE(R.Out.count('\n'), Rows + 1);
    QVERIFY(R.Out == Expected);
}

void TstPeukert::CsvFromFile()
{
    // The directory and the file in it are removed when Dir goes out of scope, also when a check
    // fails and leaves the test early.
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QFile File(Dir.filePath(QStringLiteral("ratings.csv")));
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write("t1,C1,t2,C2\n\"5\",\"100,0\",20,120\n");
    // Closing writes out what is still buffered, so the tool finds the whole file when it opens
    // it.
    File.close();

    const QByteArray Expected("t1,C1,t2,C2,I1,I2,n\n5,100,20,120,20,6,1.15\n");
    TRun R = Run({"--csv", File.fileName()});
    QCOMPARE(R.Out, Expected);
    QCOMPARE(R.Status, 0);
    // "-" is standard input, as for most tools.
    R = Run({"--csv", "-"}, "5,100,20,120\n");
    QCOMPARE(R.Out, QByteArray("5,100,20,120,20,6,1.15\n"));

    R = Run({"--csv", Dir.filePath(QStringLiteral("missing.csv"))});
    // A file that cannot be opened gives status 1, not the 2 of a usage error, as the command
    // itself was well formed.
    QCOMPARE(R.Status, 1);
    QCOMPARE(R.Out, QByteArray());
    QVERIFY2(R.Err.startsWith("peukert: Cannot open '"), R.Err.constData());
}

void TstPeukert::CsvOpenQuoteDoesNotSwallowTheStream()
{
    // Without a limit the rest of the stream would pile up in one field;
    // the field is refused for its record, the record still comes out.
    QByteArray Input("5,100,20,120\n\"");
    // Two MiB without a closing quote or a line break, far beyond the 65535 characters that the
    // message names as the limit.
    Input.append(QByteArray(2 << 20, '1'));
    const TRun R = Run({"--csv"}, Input);
    QCOMPARE(R.Status, 1);
    // No field of the refused record is kept. Four empty columns and two empty currents still come
    // before the message, so it stays in the n column.
    QCOMPARE(R.Out, QByteArray("5,100,20,120,20,6,1.15\n"
                               ",,,,,,Quoted field 1 runs past 65535 characters: is its quote left open? (line 2)\n"));
    QVERIFY2(R.Err.contains("1 of 2 records failed"), R.Err.constData());
}

void TstPeukert::Version()
{
    const TRun R = Run({"--version"});
    QCOMPARE(R.Status, 0);
    // PEUKERT_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    QCOMPARE(R.Out, QByteArray("peukert " PEUKERT_VERSION "\n"));
    QCOMPARE(R.Err, QByteArray());
}

void TstPeukert::Help()
{
    const TRun R = Run({"--help"});
    QCOMPARE(R.Status, 0);
    // Help that was asked for goes to standard output with status 0, while the usage text after an
    // error goes to standard error.
    QCOMPARE(R.Err, QByteArray());
    // Checking parts leaves the wording of the help free to change, as long as each way to call
    // the tool is still named.
    for (const char* Part : {"Usage: ", "t1 C1 t2 C2", "--csv [--header | --no-header] [FILE]", "--explain", "--load AMPS", "--version"})
        QVERIFY2(R.Out.contains(Part), Part);
}

// The guiless main creates a QCoreApplication, which is enough for QProcess and needs no display.
QTEST_GUILESS_MAIN(TstPeukert)
#include "tst_peukert.moc"
