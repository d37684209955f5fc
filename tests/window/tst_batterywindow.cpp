// The workbench kept in a battery file, through the window: every page's
// texts and the n they give come back in a fresh window; a file peukert
// --save wrote opens with the n the tool reports; a damaged file is refused
// with its reason and changes nothing; a failed save leaves the old file
// byte for byte; a newer file's members survive a save; changes not saved
// are asked about; a dropped battery opens and a dropped table is pasted;
// the recent list is the one thing written, and only by an open or a save.

#include <algorithm>

#include <QComboBox>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>

#include "Common/Battery/BatteryFile.h"
#include "Common/Battery/Json.h"
#include "Main/BatteryFileActions.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/LoadPage.h"
#include "Main/Pages/LogsPage.h"
#include "Main/Pages/DayPage.h"
#include "Main/Pages/AuditEditor.h"
#include "Main/Pages/RatingsModel.h"
#include "Main/Pages/TestsPage.h"
#include "Main/Pages/Workbench.h"
#include "Main/RecentFiles.h"
#include "Platform/Failure.h"
#include "FileSizeLimit.h"
#include "PageFixture.h"
#include "WindowFixture.h"

namespace {

constexpr int TestsIndex = 1, DatasheetIndex = 2, LoadIndex = 3, LogsIndex = 4, DayIndex = 5;

QByteArray Contents(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(unreadable)");
}

bool Put(const QString& Path, const QByteArray& Bytes)
{
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// The core's reason for refusing Bytes, or "read".
QString CoreReason(const QByteArray& Bytes)
{
    try {
        Voltmere::ReadBatteryDocument(Bytes.toStdString());
        return QStringLiteral("read");
    } catch (const Voltmere::TFailure& Failure) {
        return QString::fromStdString(Failure.what());
    }
}

// A battery as a user would leave it: both tests, four ratings, a rating
// and a load.
const QByteArray Bank = "{\n  \"format\": \"voltmere-battery\",\n  \"version\": 1,\n  \"law\": \"tests\",\n"
                        "  \"tests\": [{\"amperes\": 10, \"hours\": 9.5}, {\"amperes\": 2, \"hours\": 60}],\n"
                        "  \"datasheet\": [{\"hours\": 1, \"capacity\": 60}, {\"hours\": 5, \"capacity\": 85},\n"
                        "    {\"hours\": 10, \"capacity\": 92}, {\"hours\": 20, \"capacity\": 100}],\n"
                        "  \"atLoad\": {\"hours\": 20, \"capacity\": 100, \"load\": 5, \"unit\": \"A\"}\n}\n";

// Every input of the pages as its widget shows it, one line a field, so a
// difference shows where it lies.
QStringList Shown(TWorkbench* W)
{
    TTestsPage* Tests = W->Tests();
    TDatasheetPage* Sheet = W->Datasheet();
    TLoadPage* Load = W->Load();
    QStringList Lines;
    for (const char* Name : {"EditI1", "EditT1", "EditI2", "EditT2"}) {
        QLineEdit* Edit = Control<QLineEdit>(*Tests, Name);
        Lines << Edit->objectName() + "=" + Edit->text();
    }
    for (int Row = 0; Row < Control<TRatingsModel>(*Sheet, "RatingsModel")->rowCount(); ++Row)
        Lines << QStringLiteral("row %1=%2|%3").arg(Row).arg(Sheet->CellText(Row, 0), Sheet->CellText(Row, 1));
    for (const char* Name : {"EditN", "EditHours", "EditCapacity", "EditLoad", "EditVolts"}) {
        QLineEdit* Edit = Control<QLineEdit>(*Load, Name);
        Lines << Edit->objectName() + "=" + Edit->text();
    }
    Lines << "NSource=" + Control<QComboBox>(*Load, "NSource")->currentText()
          << "LoadUnit=" + Control<QComboBox>(*Load, "LoadUnit")->currentText();
    return Lines;
}

// A message as the window's box shows it, with the box's full stop.
QString Boxed(const QString& Message)
{
    return QString::fromStdString(Voltmere::ReportText(Message.toStdString()));
}

// A drop on Target, as a user's drag ends there: entered, moved, dropped.
bool Drop(QWidget* Target, QMimeData& Data)
{
    const QPointF At(Target->width() / 2.0, Target->height() / 2.0);
    QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    if (!Enter.isAccepted())
        return false;
    QDropEvent Dropped(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Dropped);
    return Dropped.isAccepted();
}

// A drag as the window system delivers one: it enters, moves over the
// target, and is dropped; each step goes to Target and on to its parents
// until one takes it. Whether the drop was taken.
bool DragAndDrop(QWidget* Target, QMimeData& Data)
{
    const QPointF At(Target->width() / 2.0, Target->height() / 2.0);
    QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    if (!Enter.isAccepted())
        return false;
    QDragMoveEvent Move(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    Move.setAccepted(true);
    QApplication::sendEvent(Target, &Move);
    if (!Move.isAccepted())
        return false;
    QDropEvent Dropped(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Dropped);
    return Dropped.isAccepted();
}

} // namespace

class TstBatteryWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TWindowFixture> F;
    std::unique_ptr<QTemporaryDir> Dir;
    // The user's settings folder, a temporary one for each test.
    std::unique_ptr<QTemporaryDir> Config;
    // What the question about changes not saved said, each time.
    QStringList Asked;

    TBatteryFileActions* Actions() { return Control<TBatteryFileActions>(*F->Main, "BatteryFile"); }
    QString InDir(const QString& Name) const { return Dir->filePath(Name); }

    // Answers the question about changes not saved with Button, and
    // counts it.
    void AnswerSaveChanges(QMessageBox::StandardButton Button)
    {
        F->Guard.Answer = [this, Button](QWidget* Modal) {
            auto* Box = qobject_cast<QMessageBox*>(Modal);
            if (Box == nullptr || Box->objectName() != QLatin1String("SaveChanges"))
                return false;
            Asked << Box->text();
            Box->button(Button)->click();
            return true;
        };
    }

    // A window with Bank open, its first test's current then changed.
    void OpenBankAndChangeIt(const QString& Path)
    {
        QVERIFY(Put(Path, Bank));
        QVERIFY(Actions()->Open(Path));
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        TypeInto(Control<QLineEdit>(*F->Workbench->Tests(), "EditI1"), QStringLiteral("12"));
        QVERIFY(Actions()->IsModified());
    }

    // A save dialog answered with the path Typed. selectFile() leaves the
    // name field alone once it has the focus, as it has when a loaded
    // machine activates the dialog before this runs: the name is typed into
    // it instead.
    static bool SaveAs(QFileDialog* Dialog, const QString& Typed)
    {
        Dialog->setDirectory(QFileInfo(Typed).absolutePath());
        auto* Name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (Name == nullptr)
            return false;
        Name->setText(QFileInfo(Typed).fileName());
        QMetaObject::invokeMethod(Dialog, "accept");
        return true;
    }

private slots:
    void init()
    {
        Dir = std::make_unique<QTemporaryDir>();
        Config = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid() && Config->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config->path()));
        Asked.clear();
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
    }
    void cleanup()
    {
        if (F)
            CloseWindow(F);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Every page's inputs, saved and opened in a fresh window: the same
    // texts (a decimal comma written as the file writes it, "9,5" as 9.5),
    // the same n source, the same n.
    void roundTripsEveryPage_data()
    {
        QTest::addColumn<int>("Source");
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("Law");
        // n as the tests and the datasheet page give it: 10 A for 9.5 h and
        // 2 A for 60 h, and the four ratings 1 h 60 Ah ... 20 h 100 Ah
        // (1.1452 and 1.2076 worked out, 1.15 and 1.21 as a person reads n).
        QTest::newRow("n from the tests") << int(Voltmere::TExponentSource::Tests) << "1.15" << "tests";
        QTest::newRow("n from the datasheet") << int(Voltmere::TExponentSource::Datasheet) << "1.21" << "datasheet";
        QTest::newRow("n typed") << int(Voltmere::TExponentSource::Typed) << "1.3" << "exponent";
    }
    void roundTripsEveryPage()
    {
        QFETCH(int, Source);
        QFETCH(QString, N);
        QFETCH(QString, Law);
        TWorkbench* W = F->Workbench;
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        TTestsPage* Tests = W->Tests();
        TypeInto(Control<QLineEdit>(*Tests, "EditI1"), QStringLiteral("10"));
        TypeInto(Control<QLineEdit>(*Tests, "EditT1"), QStringLiteral("9,5"));
        TypeInto(Control<QLineEdit>(*Tests, "EditI2"), QStringLiteral("2"));
        TypeInto(Control<QLineEdit>(*Tests, "EditT2"), QStringLiteral("60"));
        F->TabbedNotebook1->setCurrentIndex(DatasheetIndex);
        W->Datasheet()->PasteText(QStringLiteral("Hours\tAh\n1\t60\n5\t85\n10\t92\n20\t100\n"));
        F->TabbedNotebook1->setCurrentIndex(LoadIndex);
        TLoadPage* Load = W->Load();
        TypeInto(Control<QLineEdit>(*Load, "EditN"), QStringLiteral("1.3"));
        TypeInto(Control<QLineEdit>(*Load, "EditHours"), QStringLiteral("20"));
        TypeInto(Control<QLineEdit>(*Load, "EditCapacity"), QStringLiteral("100"));
        TypeInto(Control<QLineEdit>(*Load, "EditLoad"), QStringLiteral("60"));
        Control<QComboBox>(*Load, "LoadUnit")->setCurrentIndex(1);
        TypeInto(Control<QLineEdit>(*Load, "EditVolts"), QStringLiteral("12"));
        Control<QComboBox>(*Load, "NSource")->setCurrentIndex(Source);
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), N);

        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        QVERIFY(Actions()->SaveAs(Path));
        QVERIFY(F->Reports.isEmpty());
        const Voltmere::TJson Written = Voltmere::ReadJson(Contents(Path).toStdString());
        QCOMPARE(QString::fromStdString(Written.Find("law")->Text()), Law);
        QCOMPARE(QString::fromStdString(Written.Find("exponent")->Text()), QStringLiteral("1.3"));
        // The datasheet's four ratings give the models a save keeps with
        // its law; the law of two tests or a typed n gives none.
        QCOMPARE(Written.Find("models") != nullptr, Law == QStringLiteral("datasheet"));

        CloseWindow(F);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        const QStringList Expected = {
            "EditI1=10", "EditT1=9.5", "EditI2=2", "EditT2=60",
            "row 0=1|60", "row 1=5|85", "row 2=10|92", "row 3=20|100",
            "EditN=" + N, "EditHours=20", "EditCapacity=100", "EditLoad=60", "EditVolts=12",
            "NSource=" + Control<QComboBox>(*F->Workbench->Load(), "NSource")->itemText(Source), "LoadUnit=W",
        };
        QCOMPARE(Shown(F->Workbench), Expected);
        // Opened, nothing changed since.
        QVERIFY(!Actions()->IsModified());
        QVERIFY(!F->Main->isWindowModified());
    }

    // The tests page holding a reserve capacity: saved as the law "reserve"
    // with its two figures, opened again on the same choice and n (447 min,
    // 225 Ah: ln(20 / 7.45) / ln(25 / 11.25) = 1.2367).
    void roundTripsAReserveCapacity()
    {
        TWorkbench* W = F->Workbench;
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        TTestsPage* Tests = W->Tests();
        Control<QComboBox>(*Tests, "Kind")->setCurrentIndex(1);
        TypeInto(Control<QLineEdit>(*Tests, "EditRC"), QStringLiteral("447"));
        TypeInto(Control<QLineEdit>(*Tests, "EditC20"), QStringLiteral("225"));
        F->TabbedNotebook1->setCurrentIndex(LoadIndex);
        TLoadPage* Load = W->Load();
        Control<QComboBox>(*Load, "NSource")->setCurrentIndex(int(Voltmere::TExponentSource::Tests));
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.24"));

        const QString Path = InDir(QStringLiteral("reserve.voltmere"));
        QVERIFY(Actions()->SaveAs(Path));
        QVERIFY(F->Reports.isEmpty());
        const Voltmere::TJson Written = Voltmere::ReadJson(Contents(Path).toStdString());
        QCOMPARE(QString::fromStdString(Written.Find("law")->Text()), QStringLiteral("reserve"));
        QCOMPARE(QString::fromStdString(Written.Find("reserve")->Find("minutes")->Text()), QStringLiteral("447"));

        CloseWindow(F);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        TTestsPage* Opened = F->Workbench->Tests();
        QCOMPARE(Control<QComboBox>(*Opened, "Kind")->currentIndex(), 1);
        QCOMPARE(Control<QLineEdit>(*Opened, "EditRC")->text(), QStringLiteral("447"));
        QCOMPARE(Control<QLineEdit>(*Opened, "ResultN")->text(), QStringLiteral("1.24"));
        QCOMPARE(Control<QLineEdit>(*F->Workbench->Load(), "EditN")->text(), QStringLiteral("1.24"));
        QVERIFY(!Actions()->IsModified());
    }

    // The logs page in a battery file: two logs (tst_logspage's hand-worked
    // a.csv, 10 A for 3.875 h, and b.csv, 20 A for 1.75 h: n = 1.1468) in a
    // folder below the file, kept by their path from the file's folder. A
    // fresh window reads them again and gives the same n; with b.csv gone,
    // it shows b.csv from its saved results, still counted, and peukert
    // --battery gives the same law from those results.
    void roundTripsTheLogsPage()
    {
        const char* const LogA = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n1,12.4,10\n2,12.2,10\n3,11.8,10\n"
                                 "4,10.8,10\n5,10.0,10\n6,12.0,0\n6.5,12.1,0\n6.6,12.1,0\n";
        const char* const LogB = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n0.5,12.0,20\n1,11.8,20\n1.5,11.0,20\n"
                                 "2,10.5,20\n2.5,12.2,0\n2.6,12.2,0\n2.7,12.2,0\n";
        QVERIFY(QDir(Dir->path()).mkpath(QStringLiteral("logs")));
        const QString A = InDir(QStringLiteral("logs/a.csv")), B = InDir(QStringLiteral("logs/b.csv"));
        QVERIFY(Put(A, LogA) && Put(B, LogB));
        F->TabbedNotebook1->setCurrentIndex(LogsIndex);
        TLogsPage* Logs = F->Workbench->Logs();
        Logs->AddFiles({A, B});
        QTRY_VERIFY_WITH_TIMEOUT(!Logs->Reading(), 30000);
        QCOMPARE(Control<QLineEdit>(*Logs, "ResultN")->text(), QStringLiteral("1.15"));
        F->TabbedNotebook1->setCurrentIndex(LoadIndex);
        TLoadPage* Load = F->Workbench->Load();
        Control<QComboBox>(*Load, "NSource")->setCurrentIndex(int(Voltmere::TExponentSource::Logs));
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.15"));

        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        QVERIFY(Actions()->SaveAs(Path));
        QVERIFY(F->Reports.isEmpty());
        const Voltmere::TJson Written = Voltmere::ReadJson(Contents(Path).toStdString());
        QCOMPARE(QString::fromStdString(Written.Find("law")->Text()), QStringLiteral("logs"));
        const std::vector<Voltmere::TJson>& Kept = Written.Find("logs")->Items();
        QCOMPARE(Kept.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(Kept[0].Find("path")->Text()), QStringLiteral("logs/a.csv"));
        QCOMPARE(QString::fromStdString(Kept[1].Find("path")->Text()), QStringLiteral("logs/b.csv"));
        // The results as integrated, every digit kept (3.875 to the double's last digit).
        QCOMPARE(QString::fromStdString(Kept[0].Find("hours")->Text()).toDouble(), 3.875);
        QCOMPARE(QString::fromStdString(Kept[1].Find("ampereHours")->Text()).toDouble(), 35.0);
        QCOMPARE(QString::fromStdString(Kept[1].Find("amperes")->Text()).toDouble(), 20.0);

        // Read again from the files.
        CloseWindow(F);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        QCOMPARE(F->TabbedNotebook1->currentIndex(), LogsIndex);
        Logs = F->Workbench->Logs();
        QTRY_VERIFY_WITH_TIMEOUT(!Logs->Reading(), 30000);
        QCOMPARE(Control<QTableWidget>(*Logs, "Table")->rowCount(), 2);
        QCOMPARE(Control<QTableWidget>(*Logs, "Table")->item(1, TLogsPage::TestColumn)->text(), QStringLiteral("constant current"));
        Load = F->Workbench->Load();
        QCOMPARE(Control<QComboBox>(*Load, "NSource")->currentText(), QStringLiteral("From discharge logs"));
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.15"));
        QVERIFY(!Actions()->IsModified());

        // b.csv gone: its saved results stand in for it.
        CloseWindow(F);
        QVERIFY(QFile::remove(B));
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        Logs = F->Workbench->Logs();
        QTRY_VERIFY_WITH_TIMEOUT(!Logs->Reading(), 30000);
        QCOMPARE(Control<QTableWidget>(*Logs, "Table")->item(1, TLogsPage::TestColumn)->text(), QStringLiteral("file not found"));
        QCOMPARE(Control<QTableWidget>(*Logs, "Table")->item(1, TLogsPage::HoursColumn)->text(), QStringLiteral("1.75"));
        QCOMPARE(Control<QLineEdit>(*Logs, "ResultN")->text(), QStringLiteral("1.15"));
        QCOMPARE(Control<QLineEdit>(*F->Workbench->Load(), "EditN")->text(), QStringLiteral("1.15"));
        QVERIFY(!Actions()->IsModified());
        // Left out, it no longer counts.
        Control<QTableWidget>(*Logs, "Table")->item(1, TLogsPage::UseColumn)->setCheckState(Qt::Unchecked);
        QCOMPARE(Control<QLineEdit>(*Logs, "ResultN")->text(), QString());
        QVERIFY(Actions()->IsModified());

        QProcess Tool;
        Tool.start(QStringLiteral(PEUKERT_EXECUTABLE), {QStringLiteral("--battery"), Path});
        QVERIFY(Tool.waitForFinished(30000));
        QCOMPARE(Tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(Tool.readAllStandardOutput()), QStringLiteral("1.15\n"));
    }

    // A battery that names its logs by their paths alone, as one written by
    // hand or by a script: reading them fills in their results, which is
    // no change to save.
    void logsKeptByPathAloneOpenUnchanged()
    {
        const char* const LogA = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n1,12.4,10\n2,12.2,10\n3,11.8,10\n"
                                 "4,10.8,10\n5,10.0,10\n6,12.0,0\n6.5,12.1,0\n6.6,12.1,0\n";
        const char* const LogB = "Time (h),Voltage (V),Current (A)\n0,12.8,0\n0.5,12.0,20\n1,11.8,20\n1.5,11.0,20\n"
                                 "2,10.5,20\n2.5,12.2,0\n2.6,12.2,0\n2.7,12.2,0\n";
        QVERIFY(Put(InDir(QStringLiteral("a.csv")), LogA) && Put(InDir(QStringLiteral("b.csv")), LogB));
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        QVERIFY(Put(Path, "{\"format\": \"voltmere-battery\", \"version\": 1, \"law\": \"logs\",\n"
                          " \"logs\": [{\"path\": \"a.csv\"}, {\"path\": \"b.csv\"}]}\n"));
        QVERIFY(Actions()->Open(Path));
        TLogsPage* Logs = F->Workbench->Logs();
        QTRY_VERIFY_WITH_TIMEOUT(!Logs->Reading(), 30000);
        QCOMPARE(Control<QLineEdit>(*Logs, "ResultN")->text(), QStringLiteral("1.15"));
        QVERIFY(!Actions()->IsModified());
        QVERIFY(!F->Main->isWindowModified());
        // A choice the user makes is still a change.
        Control<QTableWidget>(*Logs, "Table")->item(1, TLogsPage::UseColumn)->setCheckState(Qt::Unchecked);
        QVERIFY(Actions()->IsModified());
    }

    // The day page's temperature table with the band a monitor's coefficient
    // is fitted over, and the reference it starts from, come back with the
    // coefficient they give: 85 % at 0 °C to 100 % at 25 °C is 0.6 %/°C.
    void roundTripsTheBandCoefficient()
    {
        F->TabbedNotebook1->setCurrentIndex(DayIndex);
        TDayPage* Day = F->Workbench->Day();
        TypeInto(Control<QLineEdit>(*Day, "EditTable"), QStringLiteral("40:102, 25:100, 0:85, -15:65"));
        TypeInto(Control<QLineEdit>(*Day, "EditReference"), QStringLiteral("25"));
        TypeInto(Control<QLineEdit>(*Day, "EditBand"), QStringLiteral("0..25"));
        TypeInto(Control<QLineEdit>(*Day, "EditVolts"), QStringLiteral("24"));
        TypeInto(Control<QLineEdit>(*Day, "EditBatteryVolts"), QStringLiteral("12"));
        TypeInto(Control<QLineEdit>(*Day, "EditStart"), QStringLiteral("08:00"));
        Control<QComboBox>(*Day, "Discharge")->setCurrentIndex(1);
        const QString Coefficient
            = QStringLiteral("Monitor temperature coefficient over 0 to 25 °C = 0.6 %/°C, worst error 0 points at 0 °C");
        QCOMPARE(Control<QLabel>(*Day, "BandCoefficient")->text(), Coefficient);

        const QString Path = InDir(QStringLiteral("cold.voltmere"));
        QVERIFY(Actions()->SaveAs(Path));
        QVERIFY(F->Reports.isEmpty());
        const Voltmere::TJson Written = Voltmere::ReadJson(Contents(Path).toStdString());
        QCOMPARE(QString::fromStdString(Written.Find("profile")->Find("coefficientBand")->Text()), QStringLiteral("0..25"));
        QCOMPARE(QString::fromStdString(Written.Find("profile")->Find("batteryVolts")->Text()), QStringLiteral("12"));
        QCOMPARE(QString::fromStdString(Written.Find("profile")->Find("start")->Text()), QStringLiteral("08:00"));
        QCOMPARE(QString::fromStdString(Written.Find("profile")->Find("discharge")->Text()), QStringLiteral("positive"));

        CloseWindow(F);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        Day = F->Workbench->Day();
        QCOMPARE(Control<QLineEdit>(*Day, "EditBand")->text(), QStringLiteral("0..25"));
        QCOMPARE(Control<QLineEdit>(*Day, "EditBatteryVolts")->text(), QStringLiteral("12"));
        QCOMPARE(Control<QLineEdit>(*Day, "EditStart")->text(), QStringLiteral("08:00"));
        QCOMPARE(Control<QComboBox>(*Day, "Discharge")->currentIndex(), 1);
        QCOMPARE(Control<QLabel>(*Day, "BandCoefficient")->text(), Coefficient);
        QVERIFY(!Actions()->IsModified());
    }

    // The day's load page: its audit, fields and typed n come back; its
    // logged file is read again from beside the battery, and said to be
    // missing when it has gone, without a change to save.
    void roundTripsTheDayPage()
    {
        F->TabbedNotebook1->setCurrentIndex(DayIndex);
        TDayPage* Day = F->Workbench->Day();
        TypeInto(Control<QLineEdit>(*Day, "EditN"), QStringLiteral("1.25"));
        TypeInto(Control<QLineEdit>(*Day, "EditHours"), QStringLiteral("20"));
        TypeInto(Control<QLineEdit>(*Day, "EditCapacity"), QStringLiteral("100"));
        TypeInto(Control<QLineEdit>(*Day, "EditDays"), QStringLiteral("2"));
        TypeInto(Control<QLineEdit>(*Day, "EditDepth"), QStringLiteral("50"));
        TypeInto(Control<QLineEdit>(*Day, "EditBatteryC20"), QStringLiteral("100"));
        TypeInto(Control<QLineEdit>(*Day, "EditTemperature"), QStringLiteral("-5"));
        const QStringList Fridge = {"fridge", "20 A", "", "", "30", "60"};
        for (int Column = 0; Column < Fridge.size(); ++Column)
            Control<TAuditEditor>(*Day, "Audit")->SetCell(0, Column, Fridge[Column]);
        // tst_daypage's fridge: 805.8 Ah for two days at 50 % and 20 degrees; at -5
        // degrees, 12.5 % less capacity: 805.8 * 0.875^-0.8 = 896.65 Ah.
        QCOMPARE(Control<QLineEdit>(*Day, "ResultC20")->text(), QStringLiteral("896.65 Ah"));
        const QString PerSample = Control<QLineEdit>(*Day, "ResultPerSample")->text();

        const QString Path = InDir(QStringLiteral("boat.voltmere"));
        QVERIFY(Actions()->SaveAs(Path));
        QVERIFY(F->Reports.isEmpty());
        const Voltmere::TJson Written = Voltmere::ReadJson(Contents(Path).toStdString());
        const Voltmere::TJson* Profile = Written.Find("profile");
        QVERIFY(Profile != nullptr);
        QCOMPARE(QString::fromStdString(Profile->Find("n")->Text()), QStringLiteral("1.25"));
        QCOMPARE(QString::fromStdString(Profile->Find("temperature")->Text()), QStringLiteral("-5"));
        QCOMPARE(Profile->Find("audit")->Items().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(Profile->Find("audit")->Items()[0].Find("load")->Text()),
                 QStringLiteral("20 A"));

        CloseWindow(F);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        Day = F->Workbench->Day();
        QCOMPARE(Control<TAuditEditor>(*Day, "Audit")->CellText(0, TAuditEditor::OnColumn), QStringLiteral("30"));
        QCOMPARE(Control<QLineEdit>(*Day, "EditN")->text(), QStringLiteral("1.25"));
        QCOMPARE(Control<QLabel>(*Day, "NSource")->text(), QStringLiteral("typed"));
        QCOMPARE(Control<QLineEdit>(*Day, "ResultC20")->text(), QStringLiteral("896.65 Ah"));
        QCOMPARE(Control<QLineEdit>(*Day, "ResultPerSample")->text(), PerSample);
        QVERIFY(!Actions()->IsModified());

        // A logged profile beside the battery: 20 A for half of every hour,
        // as the fridge, so the same runtimes.
        const QString Logged = InDir(QStringLiteral("day.csv"));
        QVERIFY(Put(Logged, "time (h),current (A)\n0,20\n0.5,0\n1,20\n1.5,0\n"));
        Day->LoadFile(Logged);
        QTRY_VERIFY_WITH_TIMEOUT(!Day->Reading(), 30000);
        QVERIFY(Control<QRadioButton>(*Day, "SourceLogged")->isChecked());
        QVERIFY(Actions()->IsModified());
        const QString LoggedResult = Control<QLineEdit>(*Day, "ResultPerSample")->text();
        QVERIFY(!LoggedResult.isEmpty());
        QVERIFY(Actions()->Save());
        QCOMPARE(QString::fromStdString(Voltmere::ReadJson(Contents(Path).toStdString()).Find("profile")->Find("file")->Text()),
                 QStringLiteral("day.csv"));

        CloseWindow(F);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        Day = F->Workbench->Day();
        QTRY_VERIFY_WITH_TIMEOUT(!Day->Reading(), 30000);
        QVERIFY(Control<QRadioButton>(*Day, "SourceLogged")->isChecked());
        QCOMPARE(Control<QLineEdit>(*Day, "ResultPerSample")->text(), LoggedResult);
        QVERIFY(!Actions()->IsModified());

        CloseWindow(F);
        QVERIFY(QFile::remove(Logged));
        F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QVERIFY(Actions()->Open(Path));
        Day = F->Workbench->Day();
        QVERIFY(Control<QLabel>(*Day, "FileLabel")->text().startsWith(QStringLiteral("day.csv: file not found at ")));
        QVERIFY(Control<QLineEdit>(*Day, "ResultPerSample")->text().isEmpty());
        // The audit is still there to go back to.
        QCOMPARE(Control<TAuditEditor>(*Day, "Audit")->CellText(0, TAuditEditor::LoadColumn), QStringLiteral("20 A"));
        QVERIFY(!Actions()->IsModified());
    }

    // The tool's --save and the window read one format: the window shows,
    // on its load page, the n the tool reported when it saved the file.
    void opensWhatPeukertSaved_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Reported");
        QTest::addColumn<QString>("N");
        QTest::addColumn<int>("Source");
        QTest::addColumn<QString>("Load");
        // The figures the tool's golden cases publish for these values.
        QTest::newRow("--fit") << QStringList{"--fit", "20", "226", "10", "214", "5", "180", "1", "127.7"} << "1.25" << "1.25"
                               << int(Voltmere::TExponentSource::Datasheet) << "";
        QTest::newRow("--tests") << QStringList{"--tests", "10", "9.5", "2", "60"} << "1.15" << "1.15"
                                 << int(Voltmere::TExponentSource::Tests) << "";
        QTest::newRow("--exponent with a load in watts")
            << QStringList{"--exponent", "1,2", "20", "100", "--load", "240W", "--volts", "12"} << "n = 1.20" << "1.20"
            << int(Voltmere::TExponentSource::Typed) << "240 W at 12 V";
    }
    void opensWhatPeukertSaved()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Reported);
        QFETCH(QString, N);
        QFETCH(int, Source);
        QFETCH(QString, Load);
        const QString Path = InDir(QStringLiteral("saved.voltmere"));
        QProcess Tool;
        Tool.start(QStringLiteral(PEUKERT_EXECUTABLE), Arguments + QStringList{"--save", Path});
        QVERIFY(Tool.waitForFinished(30000));
        QCOMPARE(Tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(Tool.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0), Reported);

        QVERIFY(Actions()->Open(Path));
        QVERIFY(F->Reports.isEmpty());
        TLoadPage* Page = F->Workbench->Load();
        QCOMPARE(Control<QComboBox>(*Page, "NSource")->currentIndex(), Source);
        bool Number = false;
        const double Shown = Control<QLineEdit>(*Page, "EditN")->text().toDouble(&Number);
        QVERIFY2(Number, qPrintable(Control<QLineEdit>(*Page, "EditN")->text()));
        QCOMPARE(QString::number(Shown, 'f', 2), N);
        if (!Load.isEmpty())
            QCOMPARE(Control<QLineEdit>(*Page, "EditLoad")->text() + " "
                         + Control<QComboBox>(*Page, "LoadUnit")->currentText()
                         + " at " + Control<QLineEdit>(*Page, "EditVolts")->text() + " V",
                     Load);
        // Opened over the first page, the battery shows on its law's page.
        const int LawPage[] = {TestsIndex, DatasheetIndex, LogsIndex, LoadIndex}; // by TExponentSource
        QCOMPARE(F->TabbedNotebook1->currentIndex(), LawPage[Source]);
    }

    // A battery opened over another keeps nothing of the first: not its
    // rows, not the n its tests gave, not a step to undo.
    void openingOverAnotherKeepsNothingOfIt()
    {
        const QString First = InDir(QStringLiteral("first.voltmere"));
        QVERIFY(Put(First, Bank));
        QVERIFY(Actions()->Open(First));
        TLoadPage* Load = F->Workbench->Load();
        QCOMPARE(Control<QLineEdit>(*Load, "EditN")->text(), QStringLiteral("1.15"));
        F->TabbedNotebook1->setCurrentIndex(DatasheetIndex);
        F->Workbench->Datasheet()->PasteText(QStringLiteral("2\t70\n"));
        QCOMPARE(Control<QUndoStack>(*F->Workbench->Datasheet(), "UndoStack")->count(), 1);

        // Only the first test, and two ratings: the tests give no n.
        const QString Second = InDir(QStringLiteral("second.voltmere"));
        QVERIFY(Put(Second, "{\"format\": \"voltmere-battery\", \"version\": 1, \"law\": \"tests\",\n"
                            " \"tests\": [{\"amperes\": 3, \"hours\": 30}],\n"
                            " \"datasheet\": [{\"hours\": 20, \"capacity\": 226}, {\"hours\": 10, \"capacity\": 214}]}\n"));
        AnswerSaveChanges(QMessageBox::Discard);
        F->Main->OpenFile(Second);
        QCOMPARE(Asked.size(), 1);
        const QStringList Expected = {
            "EditI1=3", "EditT1=30", "EditI2=", "EditT2=",
            "row 0=20|226", "row 1=10|214", "row 2=|", "row 3=|",
            "EditN=", "EditHours=", "EditCapacity=", "EditLoad=", "EditVolts=",
            "NSource=From discharge tests", "LoadUnit=A",
        };
        QCOMPARE(Shown(F->Workbench), Expected);
        QCOMPARE(Control<QUndoStack>(*F->Workbench->Datasheet(), "UndoStack")->count(), 0);
        QVERIFY(!Actions()->IsModified());
        QCOMPARE(F->Main->windowTitle(), QStringLiteral("second.voltmere[*] — Voltmere"));
    }

    // A file the window cannot take is refused with the reason, the core's
    // for a damaged one, and the pages, the file open and the title stay
    // as they were.
    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Reason");
        QTest::newRow("cut short") << Bank.left(Bank.size() / 2) << "";
        QTest::newRow("a value of the wrong kind")
            << QByteArray("{\"format\": \"voltmere-battery\", \"version\": 1, \"tests\": [{\"amperes\": true}]}")
            << "";
        QTest::newRow("not JSON") << QByteArray("Hours,Ah\n20,226\n") << "";
        QTest::newRow("another kind of document") << QByteArray("{\"format\": \"plot\", \"version\": 1}\n") << "";
        QByteArray Large = Bank;
        Large.append(QByteArray(qsizetype(Voltmere::MaxBatteryFileBytes) + 1 - Large.size(), ' '));
        QTest::newRow("one byte larger than a battery may be")
            << Large << "larger than 4 MiB, more than a battery file holds.";
        QTest::newRow("no such file") << QByteArray() << "No such file or directory";
    }
    void damagedFileChangesNothing()
    {
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Reason);
        const QString Good = InDir(QStringLiteral("good.voltmere"));
        QVERIFY(Put(Good, Bank));
        QVERIFY(Actions()->Open(Good));
        const QStringList Before = Shown(F->Workbench);
        const QString Title = F->Main->windowTitle();

        const QString Damaged = InDir(QStringLiteral("damaged.voltmere"));
        if (!Bytes.isEmpty())
            QVERIFY(Put(Damaged, Bytes));
        if (Reason.isEmpty())
            Reason = CoreReason(Bytes);
        QVERIFY(Reason != QLatin1String("read"));
        QVERIFY(!Actions()->Open(Damaged));
        QCOMPARE(F->Reports.size(), 1);
        QCOMPARE(F->Reports[0].Text, Boxed("Could not open " + Damaged + ": " + Reason));
        QCOMPARE(F->Reports[0].Icon, QMessageBox::Critical);
        QCOMPARE(Shown(F->Workbench), Before);
        QCOMPARE(Actions()->FilePath(), Good);
        QCOMPARE(F->Main->windowTitle(), Title);
        QVERIFY(!Actions()->IsModified());
        QCOMPARE(RecentFiles(), QStringList{Good});
    }

    // A save that cannot be made says why and leaves every file as it was:
    // the battery open (its bytes, its title, its changes still to save)
    // and whatever stood where the save was to go.
    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("Target");
        QTest::addColumn<QString>("Reason");
        // The tests run as root, where a folder's permissions stop nothing:
        // the faults are made of what stands at the path instead.
        QTest::newRow("the file open, past a file size limit") << "bank.voltmere" << "File too large";
        QTest::newRow("a folder where the file would go") << "folder" << "Is a directory";
        QTest::newRow("a folder that is a regular file") << "plain/bank.voltmere" << "Not a directory";
        QTest::newRow("a file that holds no battery")
            << "table.csv" << "it holds no battery, and would be lost (" + CoreReason("Hours,Ah\n20,226\n") + ")";
    }
    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, Target);
        QFETCH(QString, Reason);
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        OpenBankAndChangeIt(Path);
        QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("folder")));
        QVERIFY(Put(InDir(QStringLiteral("plain")), "a file, not a folder\n"));
        QVERIFY(Put(InDir(QStringLiteral("table.csv")), "Hours,Ah\n20,226\n"));
        const QString To = InDir(Target);

        bool Saved = true;
        if (Target == QLatin1String("bank.voltmere")) {
            // Room for less than the battery: the new text fails half-written.
            TFileSizeLimit Limit(64);
            QVERIFY(Limit.Set);
            Saved = Actions()->Save();
        } else {
            Saved = Actions()->SaveAs(To);
        }
        QVERIFY(!Saved);
        QCOMPARE(F->Reports.size(), 1);
        const QString Prefix = "Could not save " + To + ": ";
        QVERIFY2(F->Reports[0].Text.startsWith(Prefix), qPrintable(F->Reports[0].Text));
        if (Reason.isEmpty())
            QVERIFY(F->Reports[0].Text.size() > Prefix.size() + 1);
        else
            QCOMPARE(F->Reports[0].Text, Boxed(Prefix + Reason));

        QCOMPARE(Contents(Path), Bank);
        QCOMPARE(Contents(InDir(QStringLiteral("plain"))), QByteArray("a file, not a folder\n"));
        QCOMPARE(Contents(InDir(QStringLiteral("table.csv"))), QByteArray("Hours,Ah\n20,226\n"));
        QCOMPARE(QDir(InDir(QStringLiteral("folder"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList());
        // Nothing left beside them: no temporary file.
        QCOMPARE(QDir(Dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{"bank.voltmere", "folder", "plain", "table.csv"}));
        QCOMPARE(Actions()->FilePath(), Path);
        QVERIFY(Actions()->IsModified());
        QCOMPARE(F->Main->windowTitle(), QStringLiteral("bank.voltmere[*] — Voltmere"));
        QVERIFY(F->Main->isWindowModified());
    }

    // A later version's file keeps what this version does not know through
    // a save from the window: members at the top, in a row, in atLoad, the
    // other pages' sections, and the name and notes no page shows.
    void newerFilesMembersSurviveASave()
    {
        const QByteArray Newer =
            "{\n  \"format\": \"voltmere-battery\",\n  \"version\": 2,\n  \"name\": \"House bank\",\n"
            "  \"notes\": \"Four 6 V blocks.\",\n  \"nominalVolts\": 12,\n  \"chemistry\": \"AGM\",\n"
            "  \"law\": \"datasheet\",\n"
            "  \"tests\": [{\"amperes\": 10, \"hours\": 9.5, \"temperature\": 25}, {\"amperes\": 2, \"hours\": 60}],\n"
            "  \"datasheet\": [{\"hours\": 20, \"capacity\": 226, \"source\": \"page 3\"},\n"
            "    {\"hours\": 10, \"capacity\": 214}, {\"hours\": 5, \"capacity\": 180}],\n"
            "  \"atLoad\": {\"hours\": 20, \"capacity\": 100, \"load\": 5, \"unit\": \"A\", \"cutoff\": 10.5},\n"
            "  \"logs\": [{\"path\": \"a.csv\", \"rows\": 3600}],\n"
            "  \"history\": [{\"saved\": \"2031-04-01\"}]\n}\n";
        const QString Path = InDir(QStringLiteral("newer.voltmere"));
        QVERIFY(Put(Path, Newer));
        QStringList Told;
        F->Guard.Answer = [&Told](QWidget* Modal) {
            auto* Box = qobject_cast<QMessageBox*>(Modal);
            if (Box == nullptr || Box->objectName() != QLatin1String("NewerVersion"))
                return false;
            Told << Box->text();
            Box->button(QMessageBox::Ok)->click();
            return true;
        };
        QVERIFY(Actions()->Open(Path));
        // Opening says the file is a newer version's, once.
        QCOMPARE(Told, QStringList{"newer.voltmere was written by a newer version of Voltmere."});
        F->Guard.Answer = nullptr;
        F->TabbedNotebook1->setCurrentIndex(LoadIndex);
        TypeInto(Control<QLineEdit>(*F->Workbench->Load(), "EditLoad"), QStringLiteral("6"));
        QVERIFY(Actions()->IsModified());
        QVERIFY(Actions()->Save());
        QVERIFY(F->Reports.isEmpty());

        const Voltmere::TJson Before = Voltmere::ReadJson(Newer.toStdString());
        const Voltmere::TJson After = Voltmere::ReadJson(Contents(Path).toStdString());
        const auto Text = [](const Voltmere::TJson& Value) { return QString::fromStdString(Value.Text()); };
        for (const char* Kept : {"version", "name", "notes", "nominalVolts", "chemistry", "law", "logs", "history"}) {
            QVERIFY2(After.Find(Kept) != nullptr, Kept);
            QVERIFY2(*After.Find(Kept) == *Before.Find(Kept), Kept);
        }
        QCOMPARE(Text(*After.Find("tests")->Items()[0].Find("temperature")), QStringLiteral("25"));
        QCOMPARE(Text(*After.Find("datasheet")->Items()[0].Find("source")), QStringLiteral("page 3"));
        QCOMPARE(Text(*After.Find("atLoad")->Find("cutoff")), QStringLiteral("10.5"));
        QCOMPARE(Text(*After.Find("atLoad")->Find("load")), QStringLiteral("6"));
        // The members stand where they stood, "history" still last.
        QCOMPARE(QString::fromStdString(After.Members().back().Name), QStringLiteral("history"));
    }

    // A law this version does not know stays the file's while the load
    // page keeps the source it took on opening; choosing one replaces it.
    void unknownLawKeptUntilAnotherIsChosen()
    {
        QByteArray Other = Bank;
        Other.replace("\"law\": \"tests\"", "\"law\": \"profile\"");
        const QString Path = InDir(QStringLiteral("other.voltmere"));
        QVERIFY(Put(Path, Other));
        QVERIFY(Actions()->Open(Path));
        TLoadPage* Load = F->Workbench->Load();
        TypeInto(Control<QLineEdit>(*Load, "EditHours"), QStringLiteral("10"));
        QVERIFY(Actions()->Save());
        QVERIFY(Contents(Path).contains("\"law\": \"profile\""));
        Control<QComboBox>(*Load, "NSource")->setCurrentIndex(int(Voltmere::TExponentSource::Datasheet));
        QVERIFY(Actions()->IsModified());
        QVERIFY(Actions()->Save());
        QVERIFY(Contents(Path).contains("\"law\": \"datasheet\""));
    }

    // The title: the first page's own while no file is open; the file's
    // name and the program's once one is, marked while changes are not
    // saved. The first page's fields never count as a change.
    void titleNamesTheFileAndMarksChanges()
    {
        QCOMPARE(F->Main->windowTitle(), QStringLiteral("Calculate Peukert's Exponent"));
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        QVERIFY(Put(Path, Bank));
        QVERIFY(Actions()->Open(Path));
        QCOMPARE(F->Main->windowTitle(), QStringLiteral("bank.voltmere[*] — Voltmere"));
        QCOMPARE(F->Main->windowFilePath(), Path);
        QVERIFY(!F->Main->isWindowModified());

        F->TabbedNotebook1->setCurrentIndex(0);
        F->Focus(F->Edit1);
        F->TypeAndTab(QStringLiteral("5"));
        QCOMPARE(F->Label3->text(), QStringLiteral("C5 rating :"));
        QVERIFY(!F->Main->isWindowModified());

        F->TabbedNotebook1->setCurrentIndex(DatasheetIndex);
        TDatasheetPage* Sheet = F->Workbench->Datasheet();
        auto* Model = Control<TRatingsModel>(*Sheet, "RatingsModel");
        Model->setData(Model->index(0, 1), QStringLiteral("61"), Qt::EditRole);
        QVERIFY(F->Main->isWindowModified());
        // Undone, the pages are as saved again.
        Control<QUndoStack>(*Sheet, "UndoStack")->undo();
        QVERIFY(!F->Main->isWindowModified());
        // A blank row added at the end is nothing a file would hold.
        Control<QPushButton>(*Sheet, "AddButton")->click();
        QVERIFY(!F->Main->isWindowModified());
        Model->setData(Model->index(4, 0), QStringLiteral("40"), Qt::EditRole);
        QVERIFY(F->Main->isWindowModified());
        QVERIFY(Actions()->Save());
        QVERIFY(!F->Main->isWindowModified());
    }

    // Closing, or opening another battery, with changes not saved asks
    // first: Save writes them and goes on, Discard goes on without them,
    // Cancel keeps the window and its changes.
    void changesNotSavedAreAskedAbout_data()
    {
        QTest::addColumn<int>("Answer");
        QTest::addColumn<bool>("Closing");
        QTest::addColumn<bool>("GoesOn");
        QTest::addColumn<QString>("Written");
        QTest::newRow("closing: Save") << int(QMessageBox::Save) << true << true << "12";
        QTest::newRow("closing: Discard") << int(QMessageBox::Discard) << true << true << "10";
        QTest::newRow("closing: Cancel") << int(QMessageBox::Cancel) << true << false << "10";
        QTest::newRow("a file handed over: Save") << int(QMessageBox::Save) << false << true << "12";
        QTest::newRow("a file handed over: Discard") << int(QMessageBox::Discard) << false << true << "10";
        QTest::newRow("a file handed over: Cancel") << int(QMessageBox::Cancel) << false << false << "10";
    }
    void changesNotSavedAreAskedAbout()
    {
        QFETCH(int, Answer);
        QFETCH(bool, Closing);
        QFETCH(bool, GoesOn);
        QFETCH(QString, Written);
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        OpenBankAndChangeIt(Path);
        const QString Next = InDir(QStringLiteral("next.voltmere"));
        QByteArray NextBank = Bank;
        QVERIFY(Put(Next, NextBank.replace("\"amperes\": 10", "\"amperes\": 7")));
        AnswerSaveChanges(QMessageBox::StandardButton(Answer));

        if (Closing)
            QCOMPARE(F->Main->close(), GoesOn);
        else
            F->Main->OpenFile(Next);
        QCOMPARE(Asked, QStringList{"Save the changes to bank.voltmere?"});
        QVERIFY(F->Reports.isEmpty());
        const Voltmere::TJson Saved = Voltmere::ReadJson(Contents(Path).toStdString());
        QCOMPARE(QString::fromStdString(Saved.Find("tests")->Items()[0].Find("amperes")->Text()), Written);
        if (Closing) {
            QCOMPARE(F->Main->isVisible(), !GoesOn);
        } else {
            QCOMPARE(Actions()->FilePath(), GoesOn ? Next : Path);
            QCOMPARE(Control<QLineEdit>(*F->Workbench->Tests(), "EditI1")->text(),
                     GoesOn ? QStringLiteral("7") : QStringLiteral("12"));
        }
        // Let go, the changes are still not saved: the window is gone, or
        // holds the next battery.
        QCOMPARE(Actions()->IsModified(), Answer == QMessageBox::Cancel || (Closing && Answer == QMessageBox::Discard));
    }

    // Nothing changed, nothing asked: the window closes at once, Esc too.
    void unchangedBatteryClosesWithoutAsking()
    {
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        QVERIFY(Put(Path, Bank));
        QVERIFY(Actions()->Open(Path));
        AnswerSaveChanges(QMessageBox::Cancel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!F->Main->isVisible());
        QVERIFY(Asked.isEmpty());
    }

    // With no battery open, every way of closing asks first once the
    // workbench's pages hold input: Cancel keeps the window and the input,
    // Discard lets it go. The first page's four fields alone are nothing a
    // battery keeps: the window closes at once, as it always has.
    void closingWithInputNotSavedAsks_data()
    {
        QTest::addColumn<QString>("Input");
        QTest::addColumn<QString>("Way");
        QTest::addColumn<int>("Answer"); // 0: no question
        QTest::addColumn<bool>("Closes");
        QTest::newRow("Esc, a test's current typed: Cancel")
            << "tests" << "Esc" << int(QMessageBox::Cancel) << false;
        QTest::newRow("Alt+C, a load typed: Cancel") << "load" << "Alt+C" << int(QMessageBox::Cancel) << false;
        QTest::newRow("Close, a datasheet rating: Discard")
            << "datasheet" << "Close" << int(QMessageBox::Discard) << true;
        QTest::newRow("the window manager, a log added: Cancel")
            << "logs" << "window manager" << int(QMessageBox::Cancel) << false;
        QTest::newRow("the window manager, a log added: Discard")
            << "logs" << "window manager" << int(QMessageBox::Discard) << true;
        QTest::newRow("Esc, the first page's fields only: no question") << "first page" << "Esc" << 0 << true;
        QTest::newRow("the window manager, pages looked at only: no question")
            << "nothing" << "window manager" << 0 << true;
    }
    void closingWithInputNotSavedAsks()
    {
        QFETCH(QString, Input);
        QFETCH(QString, Way);
        QFETCH(int, Answer);
        QFETCH(bool, Closes);
        QTemporaryDir Logs;
        if (Input == QLatin1String("tests")) {
            F->TabbedNotebook1->setCurrentIndex(TestsIndex);
            TypeInto(Control<QLineEdit>(*F->Workbench->Tests(), "EditI1"), QStringLiteral("10"));
        } else if (Input == QLatin1String("load")) {
            F->TabbedNotebook1->setCurrentIndex(LoadIndex);
            TypeInto(Control<QLineEdit>(*F->Workbench->Load(), "EditLoad"), QStringLiteral("5"));
        } else if (Input == QLatin1String("datasheet")) {
            F->TabbedNotebook1->setCurrentIndex(DatasheetIndex);
            auto* Model = Control<TRatingsModel>(*F->Workbench->Datasheet(), "RatingsModel");
            Model->setData(Model->index(2, 1), QStringLiteral("85"), Qt::EditRole);
        } else if (Input == QLatin1String("logs")) {
            F->TabbedNotebook1->setCurrentIndex(LogsIndex);
            const QString Log = Logs.filePath(QStringLiteral("a.csv"));
            QVERIFY(Put(Log, "Time (h),Voltage (V),Current (A)\n0,12.8,0\n1,12.4,10\n2,10.0,10\n3,12.0,0\n"));
            F->Workbench->Logs()->AddFiles({Log});
            QTRY_VERIFY(!F->Workbench->Logs()->Reading());
        } else if (Input == QLatin1String("first page")) {
            F->Focus(F->Edit1);
            for (const char* Text : {"5", "100", "20", "120"})
                F->TypeAndTab(QLatin1String(Text));
            QCOMPARE(F->Edit6->text(), QStringLiteral("1.15"));
        } else {
            for (const int Page : {TestsIndex, DatasheetIndex, LoadIndex, LogsIndex, DayIndex})
                F->TabbedNotebook1->setCurrentIndex(Page);
        }
        AnswerSaveChanges(Answer != 0 ? QMessageBox::StandardButton(Answer) : QMessageBox::Cancel);
        QWidget* Focused = QApplication::focusWidget() ? QApplication::focusWidget() : F->Main.get();
        if (Way == QLatin1String("Esc")) {
            QTest::keyClick(Focused, Qt::Key_Escape);
        } else if (Way == QLatin1String("Alt+C")) {
            QTest::keyClick(Focused, Qt::Key_C, Qt::AltModifier);
        } else if (Way == QLatin1String("Close")) {
            QTest::mouseClick(F->Button2, Qt::LeftButton);
        } else {
            QCloseEvent Close;
            QApplication::sendEvent(F->Main->windowHandle(), &Close);
        }
        // A mnemonic clicks its button a moment later.
        QTRY_COMPARE(Asked, Answer != 0 ? QStringList{"Save the workbench's pages as a battery?"} : QStringList{});
        QTRY_COMPARE(F->Main->isVisible(), !Closes);
        QVERIFY(F->Reports.isEmpty());
        // Kept, the input is still there and still not saved.
        if (!Closes)
            QVERIFY(Actions()->IsModified());
    }

    // Save, with no battery open, asks where, writes the pages there, and
    // the window closes; the file dialog cancelled keeps it open.
    void closingSavesTheInputAsABattery_data()
    {
        QTest::addColumn<bool>("Named");
        QTest::newRow("a name given") << true;
        QTest::newRow("the file dialog cancelled") << false;
    }
    void closingSavesTheInputAsABattery()
    {
        QFETCH(bool, Named);
        const QString Typed = InDir(QStringLiteral("typed.voltmere"));
        F->Guard.Answer = [this, Typed, Named](QWidget* Modal) {
            if (auto* Box = qobject_cast<QMessageBox*>(Modal); Box && Box->objectName() == QLatin1String("SaveChanges")) {
                Asked << Box->text();
                Box->button(QMessageBox::Save)->click();
                return true;
            }
            auto* Dialog = qobject_cast<QFileDialog*>(Modal);
            if (Dialog == nullptr)
                return false;
            if (!Named) {
                QMetaObject::invokeMethod(Dialog, "reject");
                return true;
            }
            return SaveAs(Dialog, Typed);
        };
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        TypeInto(Control<QLineEdit>(*F->Workbench->Tests(), "EditI1"), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(Asked, QStringList{"Save the workbench's pages as a battery?"});
        QTRY_COMPARE_WITH_TIMEOUT(F->Main->isVisible(), !Named, 30000);
        QCOMPARE(QFile::exists(Typed), Named);
        if (Named)
            QVERIFY(Contents(Typed).contains("\"amperes\": 12"));
    }

    // Esc in a cell being edited closes the editor only, and Esc in the
    // question about closing is its Cancel: the window stays.
    void escClosesOnlyWhatItIsIn()
    {
        F->TabbedNotebook1->setCurrentIndex(DatasheetIndex);
        TDatasheetPage* Sheet = F->Workbench->Datasheet();
        auto* Model = Control<TRatingsModel>(*Sheet, "RatingsModel");
        Model->setData(Model->index(0, 0), QStringLiteral("20"), Qt::EditRole);
        F->Guard.Answer = [this](QWidget* Modal) {
            auto* Box = qobject_cast<QMessageBox*>(Modal);
            if (Box == nullptr || Box->objectName() != QLatin1String("SaveChanges"))
                return false;
            Asked << Box->text();
            QTest::keyClick(Box, Qt::Key_Escape);
            return true;
        };
        auto* Table = Control<QTableView>(*Sheet, "Table");
        Table->setFocus(Qt::TabFocusReason);
        Table->setCurrentIndex(Model->index(0, 1));
        QTest::keyClick(Table, Qt::Key_F2);
        auto* Editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(Editor);
        QTest::keyClicks(Editor, QStringLiteral("226"));
        QTest::keyClick(Editor, Qt::Key_Escape);
        QTRY_VERIFY(QApplication::focusWidget() == Table);
        QVERIFY(F->Main->isVisible());
        QVERIFY(Asked.isEmpty());
        QCOMPARE(Sheet->CellText(0, 1), QString());

        QTest::keyClick(Table, Qt::Key_Escape);
        QCOMPARE(Asked, QStringList{"Save the workbench's pages as a battery?"});
        QVERIFY(F->Main->isVisible());
        QCOMPARE(Sheet->CellText(0, 0), QStringLiteral("20"));
    }

    // Esc in the "File" menu closes the menu, not the window.
    void escInTheFileMenuClosesOnlyTheMenu()
    {
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        auto* File = Control<QToolButton>(*F->Main, "FileButton");
        QTRY_VERIFY(File->isVisible());
        AnswerSaveChanges(QMessageBox::Cancel);
        QString Shown;
        QTimer Poll;
        Poll.setInterval(20);
        connect(&Poll, &QTimer::timeout, this, [&Shown] {
            if (QWidget* Popup = QApplication::activePopupWidget(); Popup && Shown.isEmpty()) {
                Shown = Popup->objectName();
                QTest::keyClick(Popup, Qt::Key_Escape);
            }
        });
        Poll.start();
        File->showMenu();
        Poll.stop();
        QCOMPARE(Shown, QStringLiteral("FileMenu"));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QApplication::processEvents();
        QVERIFY(F->Main->isVisible());
        QVERIFY(Asked.isEmpty());
    }

    // The keys work on every page, the first too, where "File" shows
    // beside "&Close".
    void keysSaveFromEveryPage_data()
    {
        QTest::addColumn<bool>("FirstPage");
        QTest::newRow("first page") << true;
        QTest::newRow("a workbench page") << false;
    }
    void keysSaveFromEveryPage()
    {
        QFETCH(bool, FirstPage);
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        OpenBankAndChangeIt(Path);
        QToolButton* File = Control<QToolButton>(*F->Main, "FileButton");
        QVERIFY(File->isVisible());
        QWidget* Focus = F->Edit1;
        if (FirstPage) {
            F->TabbedNotebook1->setCurrentIndex(0);
            F->Edit1->setFocus(Qt::TabFocusReason);
        } else {
            F->TabbedNotebook1->setCurrentIndex(TestsIndex);
            auto* TestsTab = Control<TLazyPage>(*F->Main, "TestsTab");
            QTRY_VERIFY(QApplication::focusWidget() && TestsTab->isAncestorOf(QApplication::focusWidget()));
            Focus = QApplication::focusWidget();
        }
        // "File" shows on a workbench page; the first page shows its own
        // controls only, and the keys work there all the same.
        QCOMPARE(File->isVisible(), !FirstPage);
        QCOMPARE(Contents(Path), Bank);
        QVERIFY(Actions()->IsModified());
        QTest::keyClick(Focus, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!Actions()->IsModified());
        QVERIFY(Contents(Path).contains("\"amperes\": 12"));
    }

    // "File" takes no room from the first page: the row of tabs is the one
    // the notebook has without it, and the page shows only its own controls.
    void fileButtonLeavesTheFirstPageAlone()
    {
        QTabWidget* Notebook = F->TabbedNotebook1;
        QTabBar* Tabs = Notebook->tabBar();
        QToolButton* File = Control<QToolButton>(*F->Main, "FileButton");
        // On the first page the corner is empty: the row of tabs has the
        // notebook's whole width, and the page its place.
        QVERIFY(Notebook->cornerWidget(Qt::TopRightCorner) == nullptr);
        QCOMPARE(Tabs->geometry().left(), 0);
        QVERIFY(Tabs->geometry().right() < Notebook->width());
        QVERIFY(!File->isVisible());
        // On a workbench page it stands in the row of tabs, clear of them.
        Notebook->setCurrentIndex(LoadIndex);
        QTRY_VERIFY(File->isVisible());
        const QRect Button(File->mapTo(Notebook, QPoint(0, 0)), File->size());
        QVERIFY(Button.bottom() < Notebook->currentWidget()->mapTo(Notebook, QPoint(0, 0)).y());
        for (int I = 0; I < Tabs->count(); ++I)
            QVERIFY(!QRect(Tabs->mapTo(Notebook, Tabs->tabRect(I).topLeft()), Tabs->tabRect(I).size()).intersects(Button));
    }

    // Save with no file open asks where, and a name typed without the
    // suffix gets it.
    void saveWithoutAFileAsksWhere()
    {
        const QString Typed = InDir(QStringLiteral("house bank"));
        F->Guard.Answer = [Typed](QWidget* Modal) {
            auto* Dialog = qobject_cast<QFileDialog*>(Modal);
            if (Dialog == nullptr)
                return false;
            return SaveAs(Dialog, Typed);
        };
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        TypeInto(Control<QLineEdit>(*F->Workbench->Tests(), "EditI1"), QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        const QString Path = Typed + QStringLiteral(".voltmere");
        // Qt's own file dialog reads the folder on a thread of its own: on
        // a loaded machine it takes seconds to open.
        QTRY_COMPARE_WITH_TIMEOUT(Actions()->FilePath(), Path, 30000);
        QVERIFY(Contents(Path).contains("\"amperes\": 10"));
        QCOMPARE(F->Main->windowTitle(), QStringLiteral("house bank.voltmere[*] — Voltmere"));
    }

    // A battery file dropped on the window opens, once the drop is over.
    void droppedBatteryOpens()
    {
        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        QVERIFY(Put(Path, Bank));
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path)});
        QVERIFY(Drop(F->Main.get(), Data));
        QTRY_COMPARE_WITH_TIMEOUT(Actions()->FilePath(), Path, 30000);
        QCOMPARE(Control<QLineEdit>(*F->Workbench->Tests(), "EditT1")->text(), QStringLiteral("9.5"));
        QVERIFY(F->Reports.isEmpty());
        // Two files at once, or text, are no battery to open.
        QMimeData Two;
        Two.setUrls({QUrl::fromLocalFile(Path), QUrl::fromLocalFile(Path)});
        QVERIFY(!Drop(F->Main.get(), Two));
        QMimeData Text;
        Text.setText(QStringLiteral("20\t226\n"));
        QVERIFY(!Drop(F->Main.get(), Text));
    }

    // A battery dropped anywhere on the window opens, whatever the page and
    // whatever lies under the pointer: the tab row, a plot, a table, a
    // page that takes files of its own. Decided by its content: a battery
    // named .csv is a battery.
    void droppedBatteryOpensAnywhere_data()
    {
        QTest::addColumn<int>("Page");
        QTest::addColumn<QString>("Name");
        for (const QString Name : {"bank.voltmere", "bank.csv"}) {
            QTest::addRow("tests page, %s", qPrintable(Name)) << int(TestsIndex) << Name;
            QTest::addRow("datasheet page, %s", qPrintable(Name)) << int(DatasheetIndex) << Name;
            QTest::addRow("load page, %s", qPrintable(Name)) << int(LoadIndex) << Name;
            QTest::addRow("logs page, %s", qPrintable(Name)) << int(LogsIndex) << Name;
            QTest::addRow("day page, %s", qPrintable(Name)) << int(DayIndex) << Name;
        }
    }
    void droppedBatteryOpensAnywhere()
    {
        QFETCH(int, Page);
        QFETCH(QString, Name);
        const QString Path = InDir(Name);
        QVERIFY(Put(Path, Bank));
        F->TabbedNotebook1->setCurrentIndex(Page);
        QWidget* Shown = F->TabbedNotebook1->currentWidget();
        QWidgetList Targets = Shown->findChildren<QWidget*>();
        Targets << Shown << F->TabbedNotebook1->tabBar();
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path)});
        QStringList Refused;
        int Tried = 0;
        for (QWidget* Target : Targets) {
            if (!Target->isVisible() || qobject_cast<QMenu*>(Target) != nullptr)
                continue;
            ++Tried;
            if (!DragAndDrop(Target, Data))
                Refused << QStringLiteral("%1 (%2)").arg(Target->objectName(), Target->metaObject()->className());
        }
        QVERIFY(Tried > 5);
        QVERIFY2(Refused.isEmpty(), qPrintable(Refused.join(QStringLiteral(", "))));
        QTRY_COMPARE_WITH_TIMEOUT(Actions()->FilePath(), Path, 30000);
        QCOMPARE(Control<QLineEdit>(*F->Workbench->Tests(), "EditT1")->text(), QStringLiteral("9.5"));
        QVERIFY(F->Reports.isEmpty());
        QCOMPARE(F->Workbench->Logs()->Texts().Logs.size(), std::size_t(0));
        QCOMPARE(F->Workbench->Day()->Texts().File, std::string());
    }

    // A log or a day's log dropped on its page is read as one, whatever
    // its name: decided by its content.
    void droppedLogIsTakenByItsPage()
    {
        const QString Log = InDir(QStringLiteral("log.voltmere"));
        QVERIFY(Put(Log, "Time (h),Voltage (V),Current (A)\n0,12.8,0\n1,12.4,10\n2,10.0,10\n3,12.0,0\n"));
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Log)});
        F->TabbedNotebook1->setCurrentIndex(LogsIndex);
        QVERIFY(Drop(F->Workbench->Logs(), Data));
        QTRY_VERIFY(!F->Workbench->Logs()->Reading());
        QCOMPARE(F->Workbench->Logs()->Texts().Logs.size(), std::size_t(1));
        F->TabbedNotebook1->setCurrentIndex(DayIndex);
        QVERIFY(Drop(F->Workbench->Day(), Data));
        QTRY_COMPARE(QString::fromStdString(F->Workbench->Day()->Texts().File), Log);
        QCOMPARE(Actions()->FilePath(), QString());
    }

    // A table dropped on the datasheet page goes in as a paste: one step to
    // undo, and the page says what it did. A battery file dropped there is
    // left to the window.
    void droppedTableIsPasted_data()
    {
        QTest::addColumn<QString>("Format");
        QTest::addColumn<QByteArray>("Table");
        QTest::newRow("a spreadsheet's CSV") << "text/csv" << QByteArray("Hours,Ah\n1,60\n5,85\n10,92\n20,100\n");
        QTest::newRow("plain text, tabs") << "text/plain" << QByteArray("1\t60\n5\t85\n10\t92\n20\t100\n");
        QTest::newRow("a CSV file") << "file" << QByteArray("Hours;Ah\n1;60\n5;85\n10;92\n20;100\n");
    }
    void droppedTableIsPasted()
    {
        QFETCH(QString, Format);
        QFETCH(QByteArray, Table);
        F->TabbedNotebook1->setCurrentIndex(DatasheetIndex);
        TDatasheetPage* Sheet = F->Workbench->Datasheet();
        QMimeData Data;
        if (Format == QLatin1String("file")) {
            const QString Path = InDir(QStringLiteral("ratings.csv"));
            QVERIFY(Put(Path, Table));
            Data.setUrls({QUrl::fromLocalFile(Path)});
        } else {
            Data.setData(Format, Table);
        }
        QVERIFY(Drop(Sheet, Data));
        QCOMPARE(Sheet->CellText(3, 0) + "|" + Sheet->CellText(3, 1), QStringLiteral("20|100"));
        QCOMPARE(Control<QLineEdit>(*Sheet, "ResultN")->text(), QStringLiteral("1.21"));
        QCOMPARE(Control<QUndoStack>(*Sheet, "UndoStack")->count(), 1);
        QVERIFY(!Control<QLabel>(*Sheet, "PasteNote")->text().isEmpty());
        Control<QUndoStack>(*Sheet, "UndoStack")->undo();
        QCOMPARE(Sheet->CellText(3, 0), QString());

        QMimeData Battery;
        Battery.setUrls({QUrl::fromLocalFile(InDir(QStringLiteral("bank.voltmere")))});
        QVERIFY(!TDatasheetPage::CarriesTable(Battery));
    }

    // The recent list: written by an open or a save only, the latest first,
    // six at most; its entries open their files.
    // New and Close leave a blank battery and no file, asking first about
    // changes not saved; Cancel keeps everything.
    void newAndCloseGiveABlankBattery_data()
    {
        QTest::addColumn<QString>("Action");
        QTest::addColumn<int>("Answer");
        QTest::addColumn<bool>("Blank");
        QTest::newRow("new, changes let go") << "NewAction" << int(QMessageBox::Discard) << true;
        QTest::newRow("close, changes let go") << "CloseAction" << int(QMessageBox::Discard) << true;
        QTest::newRow("new, cancelled") << "NewAction" << int(QMessageBox::Cancel) << false;
        QTest::newRow("close, saved first") << "CloseAction" << int(QMessageBox::Save) << true;
    }
    void newAndCloseGiveABlankBattery()
    {
        QFETCH(QString, Action);
        QFETCH(int, Answer);
        QFETCH(bool, Blank);
        const QStringList Fresh = Shown(F->Workbench);
        const QString Title = F->Main->windowTitle();
        auto* Menu = Control<QMenu>(*F->Main, "FileMenu");
        emit Menu->aboutToShow();
        QVERIFY(!Control<QAction>(*F->Main, "CloseAction")->isEnabled());

        const QString Path = InDir(QStringLiteral("bank.voltmere"));
        OpenBankAndChangeIt(Path);
        emit Menu->aboutToShow();
        QVERIFY(Control<QAction>(*F->Main, "CloseAction")->isEnabled());
        const QStringList Opened = Shown(F->Workbench);
        AnswerSaveChanges(QMessageBox::StandardButton(Answer));
        Control<QAction>(*F->Main, Action.toLatin1().constData())->trigger();
        QCOMPARE(Asked, QStringList{"Save the changes to bank.voltmere?"});
        if (!Blank) {
            QCOMPARE(Shown(F->Workbench), Opened);
            QCOMPARE(Actions()->FilePath(), Path);
            QVERIFY(Actions()->IsModified());
            return;
        }
        QCOMPARE(Shown(F->Workbench), Fresh);
        QCOMPARE(Actions()->FilePath(), QString());
        QCOMPARE(F->Main->windowTitle(), Title);
        QVERIFY(!Actions()->IsModified());
        // Saved first: the change is in the file.
        if (Answer == QMessageBox::Save)
            QVERIFY(Contents(Path).contains("\"amperes\": 12"));
        // A blank battery closes without asking.
        Asked.clear();
        QVERIFY(Actions()->MayClose());
        QVERIFY(Asked.isEmpty());
    }

    // A file handed over (a later start, a drop) while the question about
    // changes not saved is up waits for its answer: one question at a
    // time, each naming the file it is about.
    void fileHandedOverDuringAQuestionWaits_data()
    {
        QTest::addColumn<QString>("Way");
        QTest::addColumn<QList<int>>("Answers");
        QTest::addColumn<QStringList>("Questions");
        QTest::addColumn<QString>("Open"); // the file open at the end
        QTest::newRow("closing, the pages let go: the window stays to open it")
            << "close" << QList<int>{QMessageBox::Discard} << QStringList{"Save the changes to a.voltmere?"}
            << "b.voltmere";
        QTest::newRow("closing cancelled: then asked about as itself")
            << "close" << QList<int>{QMessageBox::Cancel, QMessageBox::Discard}
            << QStringList{"Save the changes to a.voltmere?", "Save the changes to a.voltmere?"} << "b.voltmere";
        QTest::newRow("closing cancelled, and the file declined")
            << "close" << QList<int>{QMessageBox::Cancel, QMessageBox::Cancel}
            << QStringList{"Save the changes to a.voltmere?", "Save the changes to a.voltmere?"} << "a.voltmere";
        QTest::newRow("opening another: both open in turn")
            << "open" << QList<int>{QMessageBox::Discard} << QStringList{"Save the changes to a.voltmere?"}
            << "b.voltmere";
    }
    void fileHandedOverDuringAQuestionWaits()
    {
        QFETCH(QString, Way);
        QFETCH(QList<int>, Answers);
        QFETCH(QStringList, Questions);
        QFETCH(QString, Open);
        OpenBankAndChangeIt(InDir(QStringLiteral("a.voltmere")));
        for (const char* Name : {"b.voltmere", "c.voltmere"})
            QVERIFY(Put(InDir(QLatin1String(Name)), Bank));
        int Shown = 0;
        bool Nested = false;
        F->Guard.Answer = [&](QWidget* Modal) {
            auto* Box = qobject_cast<QMessageBox*>(Modal);
            if (Box == nullptr || Box->objectName() != QLatin1String("SaveChanges") || Shown >= Answers.size())
                return false;
            Asked << Box->text();
            // Another question on top of this one would be a nested loop.
            const QWidgetList Windows = QApplication::topLevelWidgets();
            Nested = Nested || std::count_if(Windows.begin(), Windows.end(), [](QWidget* W) {
                                   return W->isVisible() && W->objectName() == QLatin1String("SaveChanges");
                               }) > 1;
            if (Shown == 0)
                F->Main->OpenFile(InDir(QStringLiteral("b.voltmere")));
            Box->button(QMessageBox::StandardButton(Answers[Shown++]))->click();
            return true;
        };
        if (Way == QLatin1String("close"))
            F->Main->close();
        else
            F->Main->OpenFile(InDir(QStringLiteral("c.voltmere")));
        QTRY_COMPARE(Actions()->FilePath(), InDir(Open));
        QTRY_COMPARE(Shown, Answers.size());
        QCOMPARE(Asked, Questions);
        QVERIFY(!Nested);
        QVERIFY(F->Main->isVisible());
        F->Guard.Answer = nullptr;
    }

    // A listed file that fails to open is said, and taken off the list.
    void recentFileThatFailsLeavesTheList()
    {
        const QString Kept = InDir(QStringLiteral("kept.voltmere"));
        const QString Gone = InDir(QStringLiteral("gone.voltmere"));
        QVERIFY(Put(Kept, Bank));
        QVERIFY(Put(Gone, Bank));
        QVERIFY(Actions()->Open(Gone));
        QVERIFY(Actions()->Open(Kept));
        QCOMPARE(RecentFiles(), (QStringList{Kept, Gone}));
        QVERIFY(QFile::remove(Gone));
        auto* Menu = Control<QMenu>(*F->Main, "FileMenu");
        emit Menu->aboutToShow();
        Control<QMenu>(*F->Main, "RecentMenu")->actions()[1]->trigger();
        QCOMPARE(F->Reports.size(), 1);
        QCOMPARE(F->Reports[0].Text, Boxed("Could not open " + Gone + ": No such file or directory"));
        QCOMPARE(Actions()->FilePath(), Kept);
        QCOMPARE(RecentFiles(), QStringList{Kept});
        emit Menu->aboutToShow();
        QCOMPARE(Control<QMenu>(*F->Main, "RecentMenu")->actions().size(), 1);
    }

    void recentListKeepsTheLatestSix()
    {
        const QString Settings = RecentFilesSettings();
        QVERIFY(Settings.startsWith(Config->path() + "/"));
        // A use of the window that opens and saves nothing writes nothing.
        F->TabbedNotebook1->setCurrentIndex(TestsIndex);
        TypeInto(Control<QLineEdit>(*F->Workbench->Tests(), "EditI1"), QStringLiteral("10"));
        QVERIFY(QDir(Config->path()).isEmpty());

        QStringList Paths;
        for (int I = 1; I <= 7; ++I) {
            Paths << InDir(QStringLiteral("bank%1.voltmere").arg(I));
            QVERIFY(Put(Paths.back(), Bank));
            QVERIFY(Actions()->Open(Paths.back()));
        }
        QVERIFY(Actions()->SaveAs(Paths[3]));
        QCOMPARE(RecentFiles(), (QStringList{Paths[3], Paths[6], Paths[5], Paths[4], Paths[2], Paths[1]}));
        QVERIFY(QFile::exists(Settings));

        auto* Menu = Control<QMenu>(*F->Main, "FileMenu");
        emit Menu->aboutToShow();
        const QList<QAction*> Entries = Control<QMenu>(*F->Main, "RecentMenu")->actions();
        QCOMPARE(Entries.size(), 6);
        QCOMPARE(Entries[0]->text(), QStringLiteral("&1 bank4.voltmere"));
        QCOMPARE(Entries[5]->text(), QStringLiteral("&6 bank2.voltmere"));
        QCOMPARE(Entries[1]->toolTip(), Paths[6]);
        Entries[4]->trigger();
        QCOMPARE(Actions()->FilePath(), Paths[2]);
        QCOMPARE(RecentFiles().front(), Paths[2]);
    }
};

QTEST_MAIN(TstBatteryWindow)
#include "tst_batterywindow.moc"
