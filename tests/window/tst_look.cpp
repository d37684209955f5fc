// The window's looks: the colours chosen under File > View (the desktop's,
// light, dark) applied at once and kept; the desktop's dark colours
// followed where Qt can tell them; greyed example values and marks that read
// at 4.5:1 in every scheme; tabs and table captions whole in any style; the
// datasheet's first look a hint, not a problem; the plots' and notes'
// names for screen readers. Ratios from the sRGB luminance formula, the
// placeholder colours worked by hand (see the core's scheme test):
// L(#737373) = 0.17144, L(#87898B) = 0.24744, L(#8D8F90) = 0.27321,
// L(#989898) = 0.31399.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QActionGroup>
#include <QChartView>
#include <QHeaderView>
#include <QMenu>
#include <QProxyStyle>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "Common/Plots/Contrast.h"
#include "Main/ColourChoice.h"
#include "Main/Colours.h"
#include "Main/Pages/DatasheetPage.h"
#include "Main/Pages/PageSupport.h"
#include "Main/RecentFiles.h"
#include "WindowFixture.h"

using Voltmere::ContrastRatio;
using Voltmere::ReadableContrast;

namespace {

double Ratio(const QColor& A, const QColor& B)
{
    return ContrastRatio(ToColour(A), ToColour(B));
}

QPalette DesktopPalette(QRgb Window, QRgb Text, QRgb Base)
{
    QPalette P(QColor::fromRgb(Window));
    P.setColor(QPalette::Window, QColor::fromRgb(Window));
    P.setColor(QPalette::WindowText, QColor::fromRgb(Text));
    P.setColor(QPalette::Base, QColor::fromRgb(Base));
    P.setColor(QPalette::Text, QColor::fromRgb(Text));
    // What a KDE dark scheme leaves its greyed values: nearly the field.
    P.setColor(QPalette::PlaceholderText, QColor(0x11, 0x13, 0x15));
    return P;
}

// The style in use, as named, under the program's wrapping for its tabs.
QString PlainStyleName()
{
    const QStyle* Style = QApplication::style();
    if (const auto* Wrapped = qobject_cast<const QProxyStyle*>(Style))
        Style = Wrapped->baseStyle();
    return Style->name().toLower();
}

QWidget* ShowPage(TWindowFixture& F, int Index)
{
    F.TabbedNotebook1->setCurrentIndex(Index);
    QApplication::processEvents();
    return F.TabbedNotebook1->currentWidget();
}

} // namespace

class TstLook : public QObject {
    Q_OBJECT

    QTemporaryDir Config;

private slots:
    void initTestCase()
    {
        QVERIFY(Config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
        qunsetenv("GTK_THEME");
    }
    void cleanup()
    {
        QFile::remove(Config.path() + QStringLiteral("/gtk-3.0/settings.ini"));
        qunsetenv("GTK_THEME");
        KeepColourChoice(TColourChoice::System);
        ApplyColourChoice(TColourChoice::System);
    }

    // What each choice gives on each desktop: the style, dark or light,
    // and the greyed values' colour.
    void Looks_data()
    {
        QTest::addColumn<int>("Choice");
        QTest::addColumn<QString>("DesktopStyle");
        QTest::addColumn<QPalette>("Desktop");
        QTest::addColumn<bool>("GtkDark");
        QTest::addColumn<QString>("Style");
        QTest::addColumn<bool>("Dark");
        QTest::addColumn<QString>("Placeholder");
        const QPalette Light = DesktopPalette(0xEFEFEF, 0x000000, 0xFFFFFF);
        const QPalette Kde = DesktopPalette(0x2A2E32, 0xFCFCFC, 0x1E2124);
        const QPalette Qt6ct = DesktopPalette(0x353535, 0xDFDFDF, 0x2D2D2D);
        const int System = int(TColourChoice::System), LightChoice = int(TColourChoice::Light),
                  DarkChoice = int(TColourChoice::Dark);
        // 1.05 / 0.22144 = 4.742.
        QTest::newRow("a light desktop") << System << "Windows" << Light << false << "Windows" << false << "#737373";
        // The program's dark field #1E2124 and text #EFF0F1: halfway,
        // 0.29744 / 0.06491 = 4.582.
        QTest::newRow("GTK asks for dark") << System << "Windows" << Light << true << "Fusion" << true << "#87898b";
        // 0.32321 / 0.06491 = 4.979.
        QTest::newRow("a KDE dark scheme") << System << "Breeze" << Kde << false << "Breeze" << true << "#8d8f90";
        QTest::newRow("a KDE dark scheme, GTK dark too") << System << "Breeze" << Kde << true << "Breeze" << true
                                                         << "#8d8f90";
        // 0.36399 / 0.07624 = 4.774.
        QTest::newRow("qt6ct dark") << System << "qt6ct-style" << Qt6ct << false << "qt6ct-style" << true << "#989898";
        QTest::newRow("light chosen on a dark desktop") << LightChoice << "Breeze" << Kde << true << "Fusion" << false
                                                        << "#737373";
        QTest::newRow("dark chosen on a light desktop") << DarkChoice << "Windows" << Light << false << "Fusion" << true
                                                        << "#87898b";
    }
    void Looks()
    {
        QFETCH(int, Choice);
        QFETCH(QString, DesktopStyle);
        QFETCH(QPalette, Desktop);
        QFETCH(bool, GtkDark);
        QFETCH(QString, Style);
        QFETCH(bool, Dark);
        QFETCH(QString, Placeholder);
        const TLook Look = LookFor(static_cast<TColourChoice>(Choice), DesktopStyle, Desktop, GtkDark);
        QCOMPARE(Look.Style, Style);
        QCOMPARE(Voltmere::IsDark(ToColour(Look.Palette.color(QPalette::Window))), Dark);
        for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive}) {
            const QColor Base = Look.Palette.color(Group, QPalette::Base);
            QCOMPARE(Look.Palette.color(Group, QPalette::PlaceholderText).name(), Placeholder);
            QVERIFY(Ratio(Look.Palette.color(Group, QPalette::PlaceholderText), Base) >= ReadableContrast);
            // Fusion draws the check and radio marks in the text colour on
            // the field's.
            QVERIFY(Ratio(Look.Palette.color(Group, QPalette::Text), Base) >= ReadableContrast);
            QVERIFY(Ratio(Look.Palette.color(Group, QPalette::WindowText),
                          Look.Palette.color(Group, QPalette::Window))
                    >= ReadableContrast);
        }
    }

    // File > View: three radio choices with their keys, applied at once to
    // every field and kept beside the recent files.
    void ViewMenu()
    {
        auto F = std::make_unique<TWindowFixture>();
        auto* System = F->Main->findChild<QAction*>(QStringLiteral("ColoursSystemAction"));
        auto* Light = F->Main->findChild<QAction*>(QStringLiteral("ColoursLightAction"));
        auto* Dark = F->Main->findChild<QAction*>(QStringLiteral("ColoursDarkAction"));
        QVERIFY(System && Light && Dark);
        auto* View = F->Main->findChild<QMenu*>(QStringLiteral("ViewMenu"));
        QVERIFY(View != nullptr);
        QCOMPARE(View->title(), QStringLiteral("&View"));
        QStringList Keys;
        for (QAction* Action : {System, Light, Dark}) {
            QVERIFY(Action->isCheckable());
            QVERIFY(Action->actionGroup() != nullptr && Action->actionGroup()->isExclusive());
            const qsizetype Amp = Action->text().indexOf(QLatin1Char('&'));
            QVERIFY2(Amp >= 0, qPrintable(Action->text()));
            Keys << Action->text().mid(Amp + 1, 1).toLower();
        }
        Keys.removeDuplicates();
        QCOMPARE(Keys.size(), 3);
        QVERIFY(System->isChecked());

        QWidget* Day = ShowPage(*F, 5);
        auto* Coefficient = Day->findChild<QLineEdit*>(QStringLiteral("EditCoefficient"));
        QVERIFY(Coefficient != nullptr);
        QCOMPARE(Coefficient->placeholderText(), QStringLiteral("0.5"));

        const struct {
            QAction* Action;
            bool Dark;
            const char* Kept;
        } Steps[] = {{Dark, true, "dark"}, {Light, false, "light"}, {Dark, true, "dark"}, {System, false, "system"}};
        for (const auto& Step : Steps) {
            Step.Action->trigger();
            QApplication::processEvents();
            QVERIFY(Step.Action->isChecked());
            const QPalette Shown = Coefficient->palette();
            QCOMPARE(Voltmere::IsDark(ToColour(Shown.color(QPalette::Base))), Step.Dark);
            QCOMPARE(Voltmere::IsDark(ToColour(F->Main->palette().color(QPalette::Window))), Step.Dark);
            QVERIFY(Ratio(Shown.color(QPalette::PlaceholderText), Shown.color(QPalette::Base)) >= ReadableContrast);
            QVERIFY(Ratio(Shown.color(QPalette::Text), Shown.color(QPalette::Base)) >= ReadableContrast);
            if (Step.Action != System)
                QCOMPARE(PlainStyleName(), QStringLiteral("fusion"));
            const QSettings Settings(RecentFilesSettings(), QSettings::IniFormat);
            QCOMPARE(Settings.value(QStringLiteral("View/Colours")).toString(), QString::fromLatin1(Step.Kept));
        }
        // A choice kept is the next start's.
        Dark->trigger();
        CloseWindow(F);
        ApplyColourChoice(TColourChoice::Light);
        F = std::make_unique<TWindowFixture>();
        QVERIFY(Voltmere::IsDark(ToColour(F->Main->palette().color(QPalette::Window))));
        QVERIFY(F->Main->findChild<QAction*>(QStringLiteral("ColoursDarkAction"))->isChecked());
        CloseWindow(F);
    }

    // The desktop's colours changing while the window follows them (a KDE
    // scheme switched to a dark one): they are taken, and the greyed values
    // worked out again for them, 0.32321 / 0.06491 = 4.979.
    void DesktopChangeFollowed()
    {
        auto F = std::make_unique<TWindowFixture>();
        ApplyColourChoice(TColourChoice::System);
        QApplication::setPalette(DesktopPalette(0x2A2E32, 0xFCFCFC, 0x1E2124));
        QApplication::processEvents();
        const QPalette Now = QApplication::palette();
        QCOMPARE(Now.color(QPalette::Window).name(), QStringLiteral("#2a2e32"));
        QCOMPARE(Now.color(QPalette::PlaceholderText).name(), QStringLiteral("#8d8f90"));
        QWidget* Day = ShowPage(*F, 5);
        const QPalette Field = Day->findChild<QLineEdit*>(QStringLiteral("EditReference"))->palette();
        QVERIFY(Ratio(Field.color(QPalette::PlaceholderText), Field.color(QPalette::Base)) >= ReadableContrast);
        CloseWindow(F);
    }

    // A GTK desktop gives Qt no dark palette: what GTK is told is followed.
    void GtkDarkFollowed_data()
    {
        QTest::addColumn<QString>("Variable");
        QTest::addColumn<QString>("Ini");
        QTest::addColumn<bool>("Dark");
        QTest::newRow("nothing said") << "" << "" << false;
        QTest::newRow("GTK_THEME=Adwaita:dark") << "Adwaita:dark" << "" << true;
        QTest::newRow("settings.ini prefers dark") << "" << "[Settings]\ngtk-application-prefer-dark-theme=1\n"
                                                   << true;
        QTest::newRow("settings.ini prefers light") << "" << "[Settings]\ngtk-application-prefer-dark-theme=0\n"
                                                    << false;
    }
    void GtkDarkFollowed()
    {
        QFETCH(QString, Variable);
        QFETCH(QString, Ini);
        QFETCH(bool, Dark);
        if (!Variable.isEmpty())
            qputenv("GTK_THEME", Variable.toUtf8());
        if (!Ini.isEmpty()) {
            QVERIFY(QDir().mkpath(Config.path() + QStringLiteral("/gtk-3.0")));
            QFile Out(Config.path() + QStringLiteral("/gtk-3.0/settings.ini"));
            QVERIFY(Out.open(QIODevice::WriteOnly));
            Out.write(Ini.toUtf8());
        }
        QCOMPARE(DesktopIsDark(), Dark);
        ApplyColourChoice(TColourChoice::System);
        QCOMPARE(Voltmere::IsDark(ToColour(QApplication::palette().color(QPalette::Window))), Dark);
        if (Dark)
            QCOMPARE(PlainStyleName(), QStringLiteral("fusion"));
    }

    // Every tab's title stands whole in its tab, and every caption of the
    // audit's table in its column, whatever the style draws them with.
    void TitlesWhole_data()
    {
        QTest::addColumn<QString>("Style");
        QTest::newRow("Fusion") << "Fusion";
        QTest::newRow("Windows") << "Windows";
    }
    void TitlesWhole()
    {
        QFETCH(QString, Style);
        QStyle* Made = QStyleFactory::create(Style);
        QVERIFY2(Made != nullptr, qPrintable(Style));
        QApplication::setStyle(Made);
        auto F = std::make_unique<TWindowFixture>();
        QWidget* Day = ShowPage(*F, 5);
        QTabBar* Tabs = F->TabbedNotebook1->tabBar();
        for (int I = 0; I < Tabs->count(); ++I) {
            QStyleOptionTab Option;
            Option.initFrom(Tabs);
            Option.rect = Tabs->tabRect(I);
            Option.text = Tabs->tabText(I);
            Option.shape = Tabs->shape();
            const QRect Text = Tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &Option, Tabs);
            const int Needed = Tabs->fontMetrics().horizontalAdvance(QString(Tabs->tabText(I)).remove(QLatin1Char('&')));
            QVERIFY2(Text.width() >= Needed, qPrintable(QStringLiteral("%1: %2 px for %3 px")
                                                            .arg(Tabs->tabText(I))
                                                            .arg(Text.width())
                                                            .arg(Needed)));
        }
        auto* Audit = Day->findChild<QTableWidget*>(QStringLiteral("AuditTable"));
        QVERIFY(Audit != nullptr);
        QHeaderView* Header = Audit->horizontalHeader();
        for (int Column = 0; Column < Audit->columnCount(); ++Column) {
            const QString Caption = Audit->horizontalHeaderItem(Column)->text();
            const int Needed = Header->fontMetrics().horizontalAdvance(Caption);
            QVERIFY2(Header->sectionSize(Column) > Needed,
                     qPrintable(QStringLiteral("%1: %2 px for %3 px").arg(Caption).arg(Header->sectionSize(Column)).arg(Needed)));
        }
        // The style the tabs were sized by is the window's own, tightened.
        QVERIFY(qobject_cast<QProxyStyle*>(QApplication::style()) != nullptr);
        QCOMPARE(PlainStyleName(), Style.toLower());
        CloseWindow(F);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    // Nothing typed yet: what to type, in the text's own colour; a cell
    // that does not read: in the problem red.
    void DatasheetFirstLook()
    {
        auto F = std::make_unique<TWindowFixture>();
        QWidget* Sheet = ShowPage(*F, 2);
        auto* Problems = Sheet->findChild<QLabel*>(QStringLiteral("Problems"));
        QVERIFY(Problems != nullptr);
        QVERIFY(!Problems->text().isEmpty());
        QCOMPARE(Problems->palette().color(QPalette::WindowText), Sheet->palette().color(QPalette::WindowText));
        auto* Page = Sheet->findChild<TDatasheetPage*>();
        QVERIFY(Page != nullptr);
        Page->SetRows({Voltmere::TRatingTexts{"5", "x"}});
        QApplication::processEvents();
        QVERIFY(!Problems->text().isEmpty());
        QCOMPARE(Problems->palette().color(QPalette::WindowText), ProblemRed(Problems->palette()));
        CloseWindow(F);
    }

    // A screen reader finds a name on every chart's inner area, and an
    // empty note is not shown to it nameless.
    void ReadersFindNames()
    {
        auto F = std::make_unique<TWindowFixture>();
        for (int Page = 1; Page <= 5; ++Page)
            ShowPage(*F, Page);
        const QList<QChartView*> Views = F->Main->findChildren<QChartView*>();
        QVERIFY(Views.size() >= 5);
        for (QChartView* View : Views) {
            QAccessibleInterface* Inner = QAccessible::queryAccessibleInterface(View->viewport());
            QVERIFY(Inner != nullptr);
            QVERIFY2(!Inner->text(QAccessible::Name).isEmpty(), qPrintable(View->objectName()));
            QCOMPARE(Inner->text(QAccessible::Name), View->accessibleName());
        }
        QWidget* Sheet = ShowPage(*F, 2);
        auto* Warnings = Sheet->findChild<QLabel*>(QStringLiteral("Warnings"));
        QVERIFY(Warnings != nullptr && Warnings->text().isEmpty());
        QAccessibleInterface* Note = QAccessible::queryAccessibleInterface(Warnings);
        QVERIFY(Note != nullptr);
        QVERIFY(Note->state().invisible);
        Warnings->setText(QStringLiteral("A note."));
        QVERIFY(!Note->state().invisible);
        // Named by its role where it has one, the note then its description.
        QCOMPARE(Note->text(QAccessible::Name), QStringLiteral("Warnings about the fit"));
        QCOMPARE(Note->text(QAccessible::Description), QStringLiteral("A note."));
        auto* Paste = Sheet->findChild<QLabel*>(QStringLiteral("PasteNote"));
        QVERIFY(Paste != nullptr && Paste->accessibleName().isEmpty());
        Paste->setText(QStringLiteral("Pasted."));
        QCOMPARE(QAccessible::queryAccessibleInterface(Paste)->text(QAccessible::Name), QStringLiteral("Pasted."));
        CloseWindow(F);
    }

    // On the day page the ring of the Tab key comes back to the source's
    // choice, "Typed audit", every round, not only the first.
    void TabComesRoundToTheSource()
    {
        auto F = std::make_unique<TWindowFixture>();
        QVERIFY(F->WaitActive());
        QWidget* Day = ShowPage(*F, 5);
        auto* Typed = Day->findChild<QRadioButton*>(QStringLiteral("SourceAudit"));
        QVERIFY(Typed != nullptr && Typed->isChecked());
        Typed->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), Typed);
        for (int Round = 1; Round <= 3; ++Round) {
            QStringList Passed;
            for (int Press = 0; Press < 120; ++Press) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QWidget* Now = QApplication::focusWidget();
                if (Now == Typed)
                    break;
                Passed << (Now ? Now->objectName() + QLatin1Char(':') + QLatin1String(Now->metaObject()->className())
                               : QStringLiteral("none"));
            }
            QVERIFY2(QApplication::focusWidget() == Typed,
                     qPrintable(QStringLiteral("round %1: %2").arg(Round).arg(Passed.join(QLatin1Char(' ')))));
        }
        CloseWindow(F);
    }

    // A table's cells show while its page does, and not while another page
    // is in view.
    void HiddenCellsNotShowing()
    {
        auto F = std::make_unique<TWindowFixture>();
        QWidget* Sheet = ShowPage(*F, 2);
        auto* Table = Sheet->findChild<QTableView*>(QStringLiteral("Table"));
        QVERIFY(Table != nullptr);
        QAccessibleInterface* Cells = QAccessible::queryAccessibleInterface(Table);
        QVERIFY(Cells != nullptr && Cells->tableInterface() != nullptr);
        const auto CellHidden = [Cells] {
            QAccessibleInterface* Cell = Cells->tableInterface()->cellAt(0, 0);
            return Cell != nullptr && Cell->state().invisible;
        };
        QVERIFY(!CellHidden());
        ShowPage(*F, 5);
        QVERIFY(CellHidden());
        ShowPage(*F, 2);
        QVERIFY(!CellHidden());
        CloseWindow(F);
    }
};

QTEST_MAIN(TstLook)
#include "tst_look.moc"
