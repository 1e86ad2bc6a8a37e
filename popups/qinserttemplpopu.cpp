#include "qinserttemplpopu.h"

#include "qinsertpopu.h"

#include <QCoreApplication>

QInsertSourcePopu::QInsertSourcePopu(QInsertPopu *parent, const QVector<PopupRow> &rows)
    : QSubPopu(parent, popupTraits(), rows)
{
    creatMenuButton();
    connectRows();
}

QVector<PopupRow> QInsertSourcePopu::sourceRows(
    const char *libraryKey, const char *libraryText, const char *fileKey, const char *fileText, const char *fileIcon)
{
    // The command runs while the panels still show (a file dialog returns first); they close after.
    const RowClick click = RowClick::CommandThenHide;
    return {
        {libraryKey, libraryText, ":/mediaFromRes.png", QRect(5, 5, 24, 24), 0, false, QRect(35, 10, 145, 24), 0, 180,
            click, false, 0, 0},
        {fileKey, fileText, fileIcon, QRect(5, 33, 24, 24), 0, false, QRect(35, 35, 130, 24), 30, 180, click, false, 0,
            0},
    };
}

PopupTraits QInsertSourcePopu::popupTraits()
{
    PopupTraits traits;
    traits.maximumSize = QSize(180, 440);
    traits.pressRect = QRect(0, 0, 180, 60);
    traits.moveRect = QRect(0, 0, 180, 60);
    traits.releaseRect = QRect(0, 0, 180, 60);
    traits.bandWidth = 180;
    traits.noRow = QRect(-1, -1, 1, 1);
    traits.anyPressClearsKey = false;
    traits.hides = {PopupTraits::Self, PopupTraits::Parent, PopupTraits::Menu, PopupTraits::More};
    traits.flattenOnHide = false;
    traits.dragPicture = PopupTraits::NaturalImage;
    traits.frame = QRect(0, 0, 179, 59);
    return traits;
}

QInsertTemplPopu::QInsertTemplPopu(QInsertPopu *parent) : QInsertSourcePopu(parent, rows()) { }

QVector<PopupRow> QInsertTemplPopu::rows()
{
    return sourceRows("templFromRes", QT_TRANSLATE_NOOP("QInsertTemplPopu", "From Resource Library"), "templFromFile",
        QT_TRANSLATE_NOOP("QInsertTemplPopu", "From File..."), ":/mediaFromFile.png");
}

QInsertResPopu::QInsertResPopu(QInsertPopu *parent) : QInsertSourcePopu(parent, rows()) { }

QVector<PopupRow> QInsertResPopu::rows()
{
    return sourceRows("mediaFromRes", QT_TRANSLATE_NOOP("QInsertResPopu", "From Resource Library"), "mediaFromFile",
        QT_TRANSLATE_NOOP("QInsertResPopu", "From File..."), ":/mediaFromImage.png");
}
