#include "clickedwidget.h"

ClickedWidget::ClickedWidget(QWidget *parent)
    : QWidget(parent)
{
}

void ClickedWidget::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit clicked();
}
