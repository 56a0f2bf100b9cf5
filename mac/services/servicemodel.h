#pragma once

#include "serviceinfo.h"

#include <QAbstractTableModel>

// The services of the MAC page: the name, and a check box for the MAC mode.
// A service whose configuration could not be read is shown disabled, with
// the error as its tool tip.
class ServiceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ServiceModel(QObject *parent = nullptr);
    ~ServiceModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    void setServices(const Mac::ServiceInfoList &services);
    Mac::ServiceInfoList services() const;

private:
    Mac::ServiceInfoList m_services;
};
