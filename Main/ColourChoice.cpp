#include "Main/ColourChoice.h"
#include "Main/Colours.h"
#include "Main/RecentFiles.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QPalette>
#include <QProxyStyle>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

#include "Common/Plots/Schemes.h"

namespace {

const QString Key = QStringLiteral("View/Colours");

// The desktop's own style and palette, as the program found them before it
// changed either: whether the desktop gives dark colours of its own is told
// from these.
struct TDesktopLook {
    QString Style;
    QPalette Palette;
};

const TDesktopLook& DesktopLook()
{
    static const TDesktopLook Look{QApplication::style() ? QApplication::style()->name() : QString(),
                                   QApplication::palette()};
    return Look;
}

// A settings.ini is a few lines; more than this is not one.
constexpr qint64 SettingsBytes = 64 * 1024;

QByteArray GtkSettings(const QString& Folder)
{
    QFile In(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + Folder
             + QStringLiteral("/settings.ini"));
    return In.open(QIODevice::ReadOnly) ? In.read(SettingsBytes) : QByteArray();
}

QPalette ToPalette(const Voltmere::TScheme& S)
{
    QPalette P;
    const struct {
        QPalette::ColorRole Role;
        Voltmere::TColour Colour;
    } Roles[] = {
        {QPalette::Window, S.Window},
        {QPalette::WindowText, S.WindowText},
        {QPalette::Base, S.Base},
        {QPalette::AlternateBase, S.AlternateBase},
        {QPalette::Text, S.Text},
        {QPalette::PlaceholderText, S.PlaceholderText},
        {QPalette::Button, S.Button},
        {QPalette::ButtonText, S.ButtonText},
        {QPalette::BrightText, S.BrightText},
        {QPalette::Highlight, S.Highlight},
        {QPalette::HighlightedText, S.HighlightedText},
        {QPalette::Link, S.Link},
        {QPalette::LinkVisited, S.LinkVisited},
        {QPalette::ToolTipBase, S.ToolTipBase},
        {QPalette::ToolTipText, S.ToolTipText},
        {QPalette::Light, S.Light},
        {QPalette::Midlight, S.Midlight},
        {QPalette::Mid, S.Mid},
        {QPalette::Dark, S.Dark},
        {QPalette::Shadow, S.Shadow},
    };
    for (const auto& Entry : Roles)
        P.setColor(QPalette::All, Entry.Role, ToQColor(Entry.Colour));
    for (const QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        P.setColor(QPalette::Disabled, Role, ToQColor(S.DisabledText));
    P.setColor(QPalette::Disabled, QPalette::Highlight, ToQColor(S.Mid));
    return P;
}

// The window's own style with half the room it leaves on either side of a
// tab's title, so that the first page's caption and the five workbench
// pages' stand within the first page's width. It wraps the style in use,
// whichever it is (the desktop's, Fusion, qt6ct's), so the tabs are sized
// and their titles drawn by the same style, each title whole.
class TCompactTabs : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override
    {
        const int Base = QProxyStyle::pixelMetric(Metric, Option, Widget);
        return Metric == PM_TabBarTabHSpace ? std::max(Base / 2, 8) : Base;
    }
};

// The style in use, without the wrapping above.
QStyle* PlainStyle()
{
    QStyle* Style = QApplication::style();
    if (auto* Wrapped = dynamic_cast<TCompactTabs*>(Style))
        return Wrapped->baseStyle();
    return Style;
}

// Style by name; the one in use when it is that already, or cannot be made.
void UseStyle(const QString& Name)
{
    if (Name.isEmpty() || PlainStyle()->name().compare(Name, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* Style = QStyleFactory::create(Name))
        QApplication::setStyle(Style);
}

void CompactTabs()
{
    if (dynamic_cast<TCompactTabs*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new TCompactTabs(QApplication::style()));
}

// The style the program's own colours replaced, put back when the
// desktop's are chosen again; the program changes no style otherwise.
QString ReplacedStyle;
bool OwnStyle = false;

} // namespace

TColourChoice KeptColourChoice()
{
    const QSettings Settings(RecentFilesSettings(), QSettings::IniFormat);
    const QString Kept = Settings.value(Key).toString();
    if (Kept == QLatin1String("light"))
        return TColourChoice::Light;
    if (Kept == QLatin1String("dark"))
        return TColourChoice::Dark;
    return TColourChoice::System;
}

void KeepColourChoice(TColourChoice Choice)
{
    if (Choice == KeptColourChoice())
        return;
    QSettings Settings(RecentFilesSettings(), QSettings::IniFormat);
    Settings.setValue(Key, Choice == TColourChoice::Light  ? QStringLiteral("light")
                           : Choice == TColourChoice::Dark ? QStringLiteral("dark")
                                                           : QStringLiteral("system"));
    Settings.sync();
}

namespace {

bool GtkIsDark()
{
    const std::string Variable = qEnvironmentVariable("GTK_THEME").toStdString();
    return Voltmere::GtkPrefersDark(Variable, GtkSettings(QStringLiteral("gtk-4.0")).toStdString())
           || Voltmere::GtkPrefersDark(Variable, GtkSettings(QStringLiteral("gtk-3.0")).toStdString());
}

} // namespace

bool DesktopIsDark()
{
    return Voltmere::IsDark(ToColour(DesktopLook().Palette.color(QPalette::Window))) || GtkIsDark();
}

QPalette WithReadablePlaceholders(QPalette Palette)
{
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        Palette.setColor(Group, QPalette::PlaceholderText,
                         ToQColor(Voltmere::PlaceholderColour(ToColour(Palette.color(Group, QPalette::Text)),
                                                              ToColour(Palette.color(Group, QPalette::Base)))));
    return Palette;
}

TLook LookFor(TColourChoice Choice, const QString& DesktopStyle, const QPalette& DesktopPalette, bool GtkDark)
{
    // A desktop that gives a dark palette of its own (a KDE colour scheme,
    // qt6ct) keeps it; one that asks for dark colours and gives Qt none
    // (GTK's dark variant, whatever style is forced on the program) gets
    // the program's dark scheme.
    const bool PaletteDark = Voltmere::IsDark(ToColour(DesktopPalette.color(QPalette::Window)));
    if (Choice == TColourChoice::System && !PaletteDark && GtkDark)
        Choice = TColourChoice::Dark;
    if (Choice == TColourChoice::System)
        return {DesktopStyle, WithReadablePlaceholders(DesktopPalette), true};
    return {QStringLiteral("Fusion"),
            ToPalette(Choice == TColourChoice::Dark ? Voltmere::DarkScheme() : Voltmere::LightScheme()), false};
}

namespace {

bool FollowingDesktop = true;

// Only the greyed values' colour is the program's; every other colour is
// left to the desktop, so a change of its colour scheme reaches the window.
QPalette PlaceholdersOf(const QPalette& Shown)
{
    QPalette Own;
    const QPalette Readable = WithReadablePlaceholders(Shown);
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        Own.setColor(Group, QPalette::PlaceholderText, Readable.color(Group, QPalette::PlaceholderText));
    return Own;
}

bool Following = false;

void FollowDesktop()
{
    // Setting the palette tells the watch below of the change: it waits.
    Following = true;
    QApplication::setPalette(QPalette());
    QApplication::setPalette(PlaceholdersOf(QApplication::palette()));
    Following = false;
}

// The desktop's colours changing while the window follows them: the greyed
// values' colour is worked out again for the new ones.
class TDesktopWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::ApplicationPaletteChange && Watched == qApp && FollowingDesktop && !Following) {
            const QPalette Shown = QApplication::palette();
            if (Voltmere::ContrastRatio(ToColour(Shown.color(QPalette::PlaceholderText)),
                                        ToColour(Shown.color(QPalette::Base)))
                < Voltmere::ReadableContrast) {
                Following = true;
                QApplication::setPalette(WithReadablePlaceholders(Shown));
                Following = false;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

void ApplyColourChoice(TColourChoice Choice)
{
    const TDesktopLook& Desktop = DesktopLook();
    static TDesktopWatch* Watch = [] {
        auto* Made = new TDesktopWatch(qApp);
        qApp->installEventFilter(Made);
        return Made;
    }();
    Q_UNUSED(Watch);
    const TLook Look = LookFor(Choice, Desktop.Style, Desktop.Palette, GtkIsDark());
    FollowingDesktop = Look.Desktop;
    // The style first: a new style brings its own palette.
    if (!Look.Desktop && !OwnStyle) {
        ReplacedStyle = PlainStyle()->name();
        OwnStyle = true;
    }
    if (Look.Desktop && OwnStyle) {
        UseStyle(ReplacedStyle);
        OwnStyle = false;
    }
    if (!Look.Desktop)
        UseStyle(Look.Style);
    CompactTabs();
    if (Look.Desktop)
        FollowDesktop();
    else
        QApplication::setPalette(Look.Palette);
}

QMenu* MakeViewMenu(QWidget* Parent)
{
    DesktopLook();
    auto* Menu = new QMenu(QApplication::translate("ColourChoice", "&View"), Parent);
    Menu->setObjectName(QStringLiteral("ViewMenu"));
    auto* Group = new QActionGroup(Menu);
    Group->setExclusive(true);
    const struct {
        TColourChoice Choice;
        const char* Name;
        QString Text;
    } Entries[] = {
        {TColourChoice::System, "ColoursSystemAction", QApplication::translate("ColourChoice", "&System colours")},
        {TColourChoice::Light, "ColoursLightAction", QApplication::translate("ColourChoice", "&Light colours")},
        {TColourChoice::Dark, "ColoursDarkAction", QApplication::translate("ColourChoice", "&Dark colours")},
    };
    const TColourChoice Kept = KeptColourChoice();
    for (const auto& Entry : Entries) {
        QAction* Action = Menu->addAction(Entry.Text);
        Action->setObjectName(QLatin1String(Entry.Name));
        Action->setCheckable(true);
        Action->setChecked(Entry.Choice == Kept);
        Group->addAction(Action);
        QObject::connect(Action, &QAction::triggered, Menu, [Choice = Entry.Choice] {
            ApplyColourChoice(Choice);
            KeepColourChoice(Choice);
        });
    }
    return Menu;
}
