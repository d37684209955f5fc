/*
 * Renders a chart view to a PNG or SVG file that the user names. The menu built by
 * SetUpExportButton starts ExportChart, which reopens the file dialog until ExportChartTo reports
 * that the asking is over. ExportChartTo settles the suffix, an existing file and the PNG's scale,
 * then calls one of the two Save functions. Both draw into memory first and hand finished bytes to
 * SaveWholeFile, so a failed drawing returns before the file is touched. Failures travel back as
 * texts, an empty one meaning success.
 */
#include "Main/Pages/ChartExport.h"
#include "Main/Pages/PageSupport.h"

#include <QBuffer>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSvgGenerator>
#include <QPushButton>

#include <algorithm>

#include "Common/Plots/PlotExport.h"
#include "Platform/Gui/FailureReport.h"
#include "Platform/Gui/WholeFile.h"

namespace {

// The translators' context of every chart's export texts.
class TChartExport {
    Q_DECLARE_TR_FUNCTIONS(TChartExport)
};

} // namespace

QString SaveChartPng(QChartView* View, const QString& Path, int Scale, const QColor& Background)
{
    // Memory grows with the square of Scale: an 800 x 500 view at 8 is 6400 x 4000 pixels of 4
    // bytes, about 102 MB. A Scale of 0 would make an empty image.
    Scale = std::clamp(Scale, 1, 8);
    QImage Picture(View->size() * Scale, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter begins: it tells the painter that Scale pixels make one unit, so
    // lines and texts grow with the picture.
    Picture.setDevicePixelRatio(Scale);
    Picture.fill(Background);
    {
        // The inner block ends the painter before the writer reads the image.
        QPainter Painter(&Picture);
        Painter.setRenderHint(QPainter::Antialiasing);
        View->render(&Painter);
    }
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QImageWriter Writer(&Buffer, "png");
    if (!Writer.write(Picture))
        return Writer.errorString();
    return Voltmere::SaveWholeFile(Path, Bytes);
}

QString SaveChartSvg(QChartView* View, const QString& Path)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    QSvgGenerator Svg;
    Svg.setOutputDevice(&Buffer);
    Svg.setSize(View->size());
    Svg.setViewBox(View->rect());
    Svg.setTitle(View->accessibleName());
    Svg.setDescription(View->accessibleDescription());
    QPainter Painter;
    if (!Painter.begin(&Svg))
        return TChartExport::tr("the picture could not be drawn");
    View->render(&Painter);
    // The generator completes the document in the buffer when painting ends; Bytes read earlier
    // would be incomplete.
    Painter.end();
    return Voltmere::SaveWholeFile(Path, Bytes);
}

// True means that the asking is over, not that a file was written: giving up the size question or
// a failed write returns true too.
bool ExportChartTo(QWidget* Owner, QChartView* View, const QString& Chosen, bool Svg)
{
    const QString Title = QString::fromLatin1(Voltmere::ApplicationTitle);
    const Voltmere::TExportTarget Target = Voltmere::ExportTarget(Chosen.toStdString(), Svg ? ".svg" : ".png");
    const QString Path = ToQString(Target.Path);
    // The dialog asked about the name as typed; the name with its suffix is
    // asked about here.
    if (Target.SuffixAdded && QFileInfo::exists(Path)
        && QMessageBox::question(Owner, Title, ToQString(Voltmere::ReplaceQuestion(Target.Path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    int Scale = 1;
    if (!Svg) {
        const std::vector<Voltmere::TExportSize> Sizes = Voltmere::ExportSizes(View->width(), View->height());
        QStringList Labels;
        for (const Voltmere::TExportSize& Size : Sizes)
            Labels << ToQString(Size.Label);
        bool Picked = false;
        const QString Label = QInputDialog::getItem(
            Owner, Title, TChartExport::tr("Size of the picture:"), Labels,
            static_cast<int>(Voltmere::DefaultExportSize(Sizes, Owner->devicePixelRatioF())), false, &Picked);
        if (!Picked)
            return true;
        // A label that is not in the list gives -1, raised here to 0, the first size.
        Scale = Sizes[static_cast<std::size_t>(std::max<qsizetype>(Labels.indexOf(Label), 0))].Scale;
    }
    const QString Why
        = Svg ? SaveChartSvg(View, Path) : SaveChartPng(View, Path, Scale, Owner->palette().color(QPalette::Window));
    if (!Why.isEmpty())
        QMessageBox::warning(Owner, Title, ToQString(Voltmere::ExportFailure(Path.toStdString(), Why.toStdString())));
    return true;
}

// Only here, on the user's request, does the program write a picture: the
// file the user names.
void ExportChart(QWidget* Owner, QChartView* View, bool Svg)
{
    KeepFileDialogsFromWriting();
    const QString Filter = Svg ? TChartExport::tr("SVG image (*.svg)") : TChartExport::tr("PNG image (*.png)");
    QString Start;
    while (true) {
        const QString Chosen = QFileDialog::getSaveFileName(Owner, TChartExport::tr("Export plot"), Start, Filter);
        if (Chosen.isEmpty() || ExportChartTo(Owner, View, Chosen, Svg))
            return;
        // Someone who types "plot" and declines to replace "plot.png" gets the dialog back with
        // "plot" filled in.
        Start = Chosen;
    }
}

// Button owns the menu. The actions keep plain pointers to Owner and View; Owner is also their
// context, so they end with it, but View must live as long as they can be chosen.
QMenu* SetUpExportButton(QAbstractButton* Button, QWidget* Owner, QChartView* View)
{
    Button->setObjectName(QStringLiteral("ExportButton"));
    Button->setText(TChartExport::tr("E&xport plot"));
    Button->setAccessibleName(TChartExport::tr("Export the plot as PNG or SVG"));
    // The menu is a window of its own: it takes the page's font and colours
    // only when told to.
    auto* Menu = new QMenu(Button);
    Menu->setAttribute(Qt::WA_WindowPropagation);
    Menu->addAction(TChartExport::tr("Save as &PNG…"), Owner, [Owner, View] { ExportChart(Owner, View, false); });
    Menu->addAction(TChartExport::tr("Save as &SVG…"), Owner, [Owner, View] { ExportChart(Owner, View, true); });
    return Menu;
}

QPushButton* MakeExportButton(QWidget* Owner, QChartView* View)
{
    auto* Button = new QPushButton(Owner);
    // Otherwise Enter in a dialog could press this button.
    Button->setAutoDefault(false);
    Button->setMenu(SetUpExportButton(Button, Owner, View));
    return Button;
}
