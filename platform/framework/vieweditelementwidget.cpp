#include "vieweditelementwidget.h"

#include "element.h"
#include "elementdata.h"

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
    // Qt disables a widget's descendants with it, so direct children suffice; deeper widgets that
    // were disabled on their own stay so when the block is lifted.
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

void ViewEditElementWidget::afterSuccessfulUpdate()
{
}

ElementData *ViewEditElementWidget::exportElementData() const
{
    auto *data = new ElementData;
    if (Element *element = currentElement())
        data->setName(element->title());
    return data;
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
    // Only a real transition emits, so a series of edits signals once until the flag is cleared.
    if (m_changed == changed)
        return;
    m_changed = changed;
    emit this->changed(changed);
}

void ViewEditElementWidget::reset()
{
    // Without an element that can be read nothing happens, and the page stays marked as changed.
    Element *element = currentElement();
    if (element && (element->availableOperations() & Operation::ReadElement))
        element->performOperation(Operation::ReadElement, nullptr, 0);
}

void ViewEditElementWidget::applyContentChanges()
{
    const std::unique_ptr<ElementData> data(exportElementData());
    if (role() == CreateRole) {
        performOperation(Operation::Create, data.get(), 0);
        return;
    }
    if (Element *element = currentElement())
        element->performOperation(Operation::Update, data.get(), 0);
}
