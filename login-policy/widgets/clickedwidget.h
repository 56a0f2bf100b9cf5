#pragma once

#include <QWidget>

// A panel that reports mouse presses anywhere on it, including on child
// labels that do not take the press themselves.
class ClickedWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ClickedWidget(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
