/*
 * Builds the two small panels that ask for the source of a template or of media. Each twin passes
 * its keys and texts to sourceRows, which lays out the library row at y 0 and the file row at y
 * 30; the shared base constructor then makes and connects the buttons.
 */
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
    // The library picture is the same in both panels, so only the file row's comes as a parameter.
    return {
        {libraryKey, libraryText, ":/mediaFromRes.png", QRect(5, 5, 24, 24), 0, false, QRect(35, 10, 145, 24), 0, 180,
            click, false, 0, 0},
        {fileKey, fileText, fileIcon, QRect(5, 33, 24, 24), 0, false, QRect(35, 35, 130, 24), 30, 180, click, false, 0,
            0},
    };
}

PopupTraits QInsertSourcePopu::popupTraits()
{
    return twoRowPanelTraits();
}

// rows() is static, so it can be called here before the base class is constructed.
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
