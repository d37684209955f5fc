#pragma once
// A table view whose cells a screen reader finds off screen while the view
// is hidden (a page not in view): a hidden table's cells have no place on
// the screen, so they do not report themselves showing. Shown, it is the
// view it is made from.

#include <QModelIndex>
#include <QRect>

template <class TView>
class TQuietTable : public TView {
public:
    using TView::TView;
    QRect visualRect(const QModelIndex& Index) const override
    {
        return this->isVisible() ? TView::visualRect(Index) : QRect();
    }
};
