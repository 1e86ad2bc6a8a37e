#ifndef QBUTTONINFO_H
#define QBUTTONINFO_H

#include <QString>

// One entry of the palette's button catalogue: the command key a button carries as its object
// name, the resource path of its picture and its (already translated) tool tip.
class QButtonInfo
{
public:
    QButtonInfo(
        const QString &strName = QString(), const QString &strIcon = QString(), const QString &strToolTip = QString())
        : name(strName), icon(strIcon), toolTip(strToolTip)
    {
    }

    QString name;
    QString icon;
    QString toolTip;
};

#endif // QBUTTONINFO_H
