#pragma once
// A plain drawing surface whose painting is done by its owner, so the
// equation's paint handler stays a method of the window.

#include <QWidget>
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
};
