// The window's controls at their design positions, in layout pixels. A
// smaller client area scrolls; a larger one gives the notebook its room, for
// the workbench pages, while the first page's controls keep their places.

#include "Main/Main.h"
#include "Main/BatteryFileActions.h"
#include "Main/Help.h"
#include "Main/FieldText.h"
#include "Main/PaintBox.h"
#include "Main/Pages/Workbench.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int RatingLabelLeft = 176;

QLabel* MakeLabel(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height, const char* Caption)
{
    auto* Label = new QLabel(QString::fromUtf8(Caption), Parent);
    Label->setObjectName(QLatin1String(Name));
    Label->setTextFormat(Qt::PlainText);
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label->setGeometry(Left, Top, Width, Height);
    return Label;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name, int Left, int Top)
{
    auto* Edit = new QLineEdit(Parent);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setGeometry(Left, Top, 41, 21);
    Edit->setMaxLength(FieldMaxLength);
    KeepStartInView(Edit);
    return Edit;
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, int Left, int Top, const char* Caption)
{
    auto* Button = new QPushButton(QString::fromUtf8(Caption), Parent);
    Button->setObjectName(QLatin1String(Name));
    Button->setGeometry(Left, Top, 75, 25);
    Button->setAutoDefault(false);
    return Button;
}

// A lowered line along the top edge, as a separator between the sections.
QFrame* MakeBevel(QWidget* Parent, const char* Name, int Top)
{
    auto* Bevel = new QFrame(Parent);
    Bevel->setObjectName(QLatin1String(Name));
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(8, Top, 297, 2);
    return Bevel;
}

} // namespace

// The scrolled client. On the first page the notebook and "&Close" keep
// their design sizes and places to each other whatever the window's size:
// in a larger client they stand together in its middle, never spread over
// it; at the design size or smaller, at the design places. On a workbench
// page the notebook fills the client but for the row of "&Close" beneath,
// which keeps to the notebook's right edge. "File" stands in the row of
// tabs' corner on a workbench page. The first page shows only the
// calculator's own controls, so "File" is hidden there; its keys (Ctrl+O,
// Ctrl+S ...) belong to the window and work on every page.
class TClientArea : public QWidget {
public:
    QTabWidget* Notebook = nullptr;
    QWidget* Close = nullptr;
    QToolButton* File = nullptr;

    void Place()
    {
        if (Notebook == nullptr || Close == nullptr)
            return;
        const bool FirstPage = Notebook->currentIndex() == 0;
        const QSize Design = TMain::DesignClientSize();
        const QPoint At = FirstPage ? QPoint(std::max(0, (width() - Design.width()) / 2),
                                             std::max(0, (height() - Design.height()) / 2))
                                    : QPoint(0, 0);
        const QSize Room = FirstPage ? QSize(321, 361) : QSize(std::max(321, width() - 1), std::max(361, height() - 48));
        Notebook->setGeometry(QRect(At, Room));
        Close->move(At + QPoint(Room.width() - 81, Room.height() + 15));
        PlaceFile(FirstPage);
    }

private:
    void PlaceFile(bool FirstPage)
    {
        if (File == nullptr)
            return;
        if (FirstPage) {
            if (Notebook->cornerWidget(Qt::TopRightCorner) == File)
                Notebook->setCornerWidget(nullptr, Qt::TopRightCorner);
            File->hide();
            return;
        }
        if (Notebook->cornerWidget(Qt::TopRightCorner) != File)
            Notebook->setCornerWidget(File, Qt::TopRightCorner);
        File->show();
    }

protected:
    void resizeEvent(QResizeEvent* Event) override
    {
        QWidget::resizeEvent(Event);
        Place();
    }
};

QFont TMain::DesignFont()
{
    // Liberation Sans has the widths of the classic Windows sans faces closely
    // enough that the longest rating caption, 'C200 rating :', still ends
    // before the capacity field.
    QFont Font(QStringLiteral("Liberation Sans"));
    Font.setStyleHint(QFont::SansSerif);
    Font.setPixelSize(11);
    return Font;
}

QSize TMain::DesignClientSize()
{
    return QSize(322, 409);
}

void TMain::AutoSizeLabel(QLabel* Label)
{
    const QSize Hint = Label->sizeHint();
    Label->resize(Hint.width(), std::max(Label->height(), Hint.height()));
}

// A rating label stands at its design place while its caption fits there. The
// times with a decimal and three digits ('C100.5 rating :') are wider than the
// room before the capacity field; such a caption moves left into the gap after
// "hrs" rather than run under the field.
void TMain::PlaceRatingLabel(QLabel* Label)
{
    AutoSizeLabel(Label);
    const QWidget* Capacity = Label == Label3 ? static_cast<QWidget*>(Edit3) : Edit4;
    const int Right = Capacity->x() - 1;
    const int Left = std::min(RatingLabelLeft, Right - Label->width());
    Label->move(Left, Label->y());
}

void TMain::CreateControls()
{
    TClientArea* Client = CreateFrame();
    QWidget* Page = CreateFirstPage(Client);
    Button2 = MakeButton(Client, "Button2", 240, 376, "&Close");
    Client->Notebook = TabbedNotebook1;
    Client->Close = Button2;
    connect(TabbedNotebook1, &QTabWidget::currentChanged, Client, [Client] { Client->Place(); });
    Workbench = new TWorkbench(TabbedNotebook1);
    Workbench->setObjectName(QStringLiteral("Workbench"));
    BatteryFile = new TBatteryFileActions(this, TabbedNotebook1, Workbench);
    BatteryFile->setObjectName(QStringLiteral("BatteryFile"));
    Client->File = BatteryFile->FileButton();
    Client->Place();
    new THelp(this, TabbedNotebook1);
    setAcceptDrops(true);

    for (QLabel* Label : Page->findChildren<QLabel*>())
        if (Label != Comment1)
            AutoSizeLabel(Label);

    // The ring of the Tab key: the notebook's tab, the fields in the order of
    // typing (time and capacity of the first rating, then of the second), the
    // result, "Calculate", "&Close".
    QWidget* Ring[] = {TabbedNotebook1, Edit1, Edit3, Edit2, Edit4, Edit5, Edit6, Button1, Button2};
    for (std::size_t I = 1; I < std::size(Ring); ++I)
        setTabOrder(Ring[I - 1], Ring[I]);

    // Scroll bars appear once the client area is smaller than the controls.
    const QRect Extent = TabbedNotebook1->geometry().united(Button2->geometry());
    Client->setMinimumSize(Extent.right() + 1, Extent.bottom() + 1);
}

// The window itself: its title, icon, frame and font, and the scrolling
// client area that holds the notebook and "&Close".
TClientArea* TMain::CreateFrame()
{
    setWindowTitle(QStringLiteral("Calculate Peukert's Exponent"));
    setWindowIcon(QIcon(QStringLiteral(":/voltmere/org.voltmere.Voltmere.png")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(DesignFont());
    resize(DesignClientSize());

    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setFocusPolicy(Qt::NoFocus);
    ScrollBox->setWidgetResizable(true);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(ScrollBox);

    auto* Client = new TClientArea;
    ScrollBox->setWidget(Client);
    return Client;
}

// The notebook and its first page, "With 'C-ratings'", with its controls at
// the places the design gives them.
QWidget* TMain::CreateFirstPage(QWidget* Client)
{
    TabbedNotebook1 = new QTabWidget(Client);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    TabbedNotebook1->setGeometry(0, 0, 321, 361);
    // The page wears the window's face colour, as the equation area does.
    auto* Page = new QWidget;
    Page->setAutoFillBackground(true);
    Page->setBackgroundRole(QPalette::Window);
    TabbedNotebook1->addTab(Page, QStringLiteral("With 'C-ratings'"));

    Comment1 = MakeLabel(Page, "Comment1", 8, 8, 297, 41, "");
    Comment1->setWordWrap(true);

    Label1 = MakeLabel(Page, "Label1", 16, 60, 15, 13, "t1 :");
    Edit1 = MakeEdit(Page, "Edit1", 80, 56);
    Label8 = MakeLabel(Page, "Label8", 128, 60, 14, 13, "hrs");
    Label3 = MakeLabel(Page, "Label3", RatingLabelLeft, 60, 48, 13, "C? rating :");
    Edit3 = MakeEdit(Page, "Edit3", 240, 56);
    Label5 = MakeLabel(Page, "Label5", 288, 60, 13, 13, "Ah");

    Label2 = MakeLabel(Page, "Label2", 16, 92, 15, 13, "t2 :");
    Edit2 = MakeEdit(Page, "Edit2", 80, 88);
    Label9 = MakeLabel(Page, "Label9", 128, 92, 14, 13, "hrs");
    Label4 = MakeLabel(Page, "Label4", RatingLabelLeft, 92, 48, 13, "C? rating :");
    Edit4 = MakeEdit(Page, "Edit4", 240, 88);
    Label6 = MakeLabel(Page, "Label6", 288, 92, 13, 13, "Ah");

    Button1 = MakeButton(Page, "Button1", 224, 120, "Calculate");
    Bevel1 = MakeBevel(Page, "Bevel1", 152);
    Label12 = MakeLabel(Page, "Label12", 8, 160, 48, 13, "Equation :");
    PaintBox1 = new TPaintBox(Page);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(8, 176, 297, 49);
    Bevel2 = MakeBevel(Page, "Bevel2", 240);
    Label13 = MakeLabel(Page, "Label13", 8, 248, 91, 13, "Calculation results :");

    // The C20 row stays greyed: nothing ever writes to it.
    Label7 = MakeLabel(Page, "Label7", 16, 276, 54, 13, "C20 rating :");
    Label7->setEnabled(false);
    Edit5 = MakeEdit(Page, "Edit5", 240, 272);
    Edit5->setEnabled(false);
    Label10 = MakeLabel(Page, "Label10", 288, 276, 13, 13, "Ah");
    Label10->setEnabled(false);

    Label11 = MakeLabel(Page, "Label11", 16, 308, 97, 13, "Peukert's exponent :");
    Edit6 = MakeEdit(Page, "Edit6", 240, 304);
    return Page;
}
