/*
 * Keeps the edit state of a page: whether it has changes, whether editing is blocked, and which
 * tasks a sent change still waits for. A read ends in afterSuccessfulRead(), which drops the
 * changed flag and sets the block from isEditable(). Applying goes from problem() through
 * exportElementData() to sendChange(), which collects the serials of the tasks it starts;
 * taskEnded() removes them and reports the end when none is left.
 */
#include "vieweditelementwidget.h"

#include <QLabel>

#include "element.h"
#include "elementdata.h"
#include "taskobserver.h"

#include <memory>

ViewEditElementWidget::ViewEditElementWidget(Module *module, AccessPredicate access, QWidget *parent)
    : ElementWidget(module, access, parent)
{
}

ViewEditElementWidget::~ViewEditElementWidget() = default;

void ViewEditElementWidget::blockEditWidget(bool block)
{
    m_editBlocked = block;
    setControlsEnabled(!block);
}

void ViewEditElementWidget::setControlsEnabled(bool enabled)
{
    // Qt disables nested widgets along with their parent, so direct children suffice. Enabling
    // reaches all of them, even one a page had disabled itself.
    const QList<QWidget *> controls = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

void ViewEditElementWidget::afterSuccessfulRead(Element *element, ElementData *data)
{
    Q_UNUSED(element);
    Q_UNUSED(data);
    setUnchanged();
    blockEditWidget(!isEditable());
}

void ViewEditElementWidget::afterSuccessfulUpdate() { }

ElementData *ViewEditElementWidget::exportElementData() const
{
    auto *data = new ElementData;
    if (Element *element = currentElement())
        data->setName(element->title());
    return data;
}

ElementData *ViewEditElementWidget::exportReadData(const Element *, const ElementData &) const
{
    return nullptr;
}

bool ViewEditElementWidget::loadElementData(const ElementData &data, QString *reason)
{
    Q_UNUSED(data);
    if (reason)
        *reason = tr("The page \"%1\" takes no data from scripts.").arg(QLatin1String(metaObject()->className()));
    return false;
}

void ViewEditElementWidget::refuseChange(const QString &reason)
{
    emit changeRefused(reason);
}

void ViewEditElementWidget::changeContent()
{
    if (!m_editBlocked)
        setChanged(true);
}

void ViewEditElementWidget::setUnchanged()
{
    setChanged(false);
}

void ViewEditElementWidget::setChanged(bool changed)
{
    if (m_changed == changed)
        return;
    m_changed = changed;
    // The parameter hides the signal of the same name, hence this->.
    emit this->changed(changed);
}

void ViewEditElementWidget::reset()
{
    Element *element = currentElement();
    // Without a current element or its read operation nothing happens, and the changes stay.
    if (element && (element->availableOperations() & Operation::ReadElement))
        element->performOperation(Operation::ReadElement, nullptr, 0);
}

void ViewEditElementWidget::applyContentChanges()
{
    const QString reason = problem();
    if (!reason.isEmpty()) {
        m_hintText = reason;
        if (m_hint) {
            m_hint->setText(reason);
            m_hint->show();
        }
        refuseChange(reason);
        return;
    }
    clearHint();
    if (isChangeRunning()) {
        refuseChange(tr("The previous change of this page is still running."));
        return;
    }
    // Freed on return, so the data is valid only while sendChange() runs.
    const std::unique_ptr<ElementData> data(exportElementData());
    sendChange(role() == CreateRole ? Operation::Create : Operation::Update, data.get());
}

void ViewEditElementWidget::sendChange(OperationType code, ElementData *data)
{
    TaskObserver *observer = TaskObserver::instance(nullptr);
    QSet<quint64> started;
    // The lambda writes to the local set, so this connection must be cut before the function
    // returns.
    const QMetaObject::Connection watch
        = connect(observer, &TaskObserver::taskStarted, this,
                  [&started](const TaskDescription &task) { started.insert(task.serial); });
    if (code == Operation::Create)
        performOperation(Operation::Create, data, 0);
    else if (Element *element = currentElement())
        element->performOperation(Operation::Update, data, 0);
    disconnect(watch);
    // Without a started task there is no end to wait for, so the page does not count as running.
    if (started.isEmpty())
        return;
    m_runningTasks = started;
    if (!m_taskEnds)
        m_taskEnds = connect(observer, &TaskObserver::taskFinished, this,
                             [this](const TaskDescription &task) { taskEnded(task.serial); });
    emit changeRunningChanged(true);
}

void ViewEditElementWidget::taskEnded(quint64 serial)
{
    // The end of a task that is not in the set is ignored. With serials 7 and 8 running, the end
    // of 7 leaves 8 and returns; the end of 8 empties the set and goes on.
    if (!m_runningTasks.remove(serial) || !m_runningTasks.isEmpty())
        return;
    disconnect(m_taskEnds);
    m_taskEnds = {};
    emit changeRunningChanged(false);
}

QString ViewEditElementWidget::problem() const
{
    return QString();
}

QLabel *ViewEditElementWidget::hintLabel()
{
    if (!m_hint) {
        m_hint = new QLabel(this);
        m_hint->setWordWrap(true);
        m_hint->hide();
    }
    return m_hint;
}

void ViewEditElementWidget::clearHint()
{
    m_hintText.clear();
    if (m_hint)
        m_hint->hide();
}

void ViewEditElementWidget::setCurrentElement(Element *element)
{
    // Compared before the base call, which may change what currentElement() returns.
    const bool other = element != currentElement();
    ElementWidget::setCurrentElement(element);
    if (!other || !m_showsOneObject)
        return;
    // Clearing controls can trigger changeContent(), so the changed flag is dropped only
    // afterwards.
    clearShownObject();
    setUnchanged();
    blockEditWidget(true);
}

bool ViewEditElementWidget::isStaleRead(const Element *element) const
{
    // With either element null the read does not count as stale.
    return element && currentElement() && element != currentElement();
}
