#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

// Gives an item view its model when the view is first shown. The
// framework and each deliverable carry their own copy (hidden), since the
// console's own framework has no such helper. Setting a model
// connects some forty signals by name and builds the view's selection model
// and header sections: for the editor pages' views that was a third of the
// start of every console command, though a command shows no page. Until then the view has no model; the page keeps
// working on the model itself. (Not at the first polish: a splitter or a size hint polishes the widgets it measures
// long before anything is shown.)
//
// The binder is a child of the view. `bound` runs right after the model is
// set: for what needs the header's sections (a section's resize mode, a saved
// header state) or a fit of the columns to the contents.
class DeferredViewModel : public QObject
{
    Q_OBJECT

public:
    // Sets the model when the view is next shown, or at once when it is
    // visible. A later call replaces a model still waiting.
    static void setModel(QAbstractItemView *view, QAbstractItemModel *model,
                         std::function<void()> bound = std::function<void()>());
    // Sets a waiting model now, for code that needs the view's selection or
    // sections while the page is hidden. Does nothing when none waits.
    static void bindNow(QAbstractItemView *view);
    // True while the view waits for its model.
    static bool isWaiting(const QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DeferredViewModel(QAbstractItemView *view);
    static DeferredViewModel *of(const QAbstractItemView *view);
    void bind();

    QAbstractItemView *m_view;
    QPointer<QAbstractItemModel> m_model;
    std::function<void()> m_bound;
    bool m_waiting = false;
};
