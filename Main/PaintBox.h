#pragma once
// A plain drawing surface whose painting is done by its owner, so the
// equation's paint handler stays a method of the window.

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>

class TPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}

    std::function<void(QObject* Sender)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (OnPaint)
            OnPaint(this);
    }

    // The toolkit answers an uncovered or restored window from its stored
    // image. Other controls repaint whenever their own state changes, but this
    // box's picture is made of other fields' texts, which change without
    // telling it (a text typed into the result field, a calculation that
    // failed); so each uncover or restore paints it afresh.
    void showEvent(QShowEvent*) override
    {
        QWindow* Handle = window()->windowHandle();
        if (Handle == Watched)
            return;
        if (Watched)
            Watched->removeEventFilter(this);
        Watched = Handle;
        if (Watched)
            Watched->installEventFilter(this);
    }
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        // Marked before the window handles the exposure, so that the same
        // pass paints this box instead of copying the stored image.
        if (Object == Watched && Event->type() == QEvent::Expose && Watched->isExposed() && isVisible())
            update();
        return QWidget::eventFilter(Object, Event);
    }

private:
    QPointer<QWindow> Watched;
};
