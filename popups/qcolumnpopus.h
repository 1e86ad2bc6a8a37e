#ifndef QCOLUMNPOPUS_H
#define QCOLUMNPOPUS_H

#include "qsubpopu.h"

#include <QList>
#include <QStringList>

// The insert, format, draw and tool panels and their sub-panels in their plain form: one flat
// button per command key down the left edge, with the catalogue's picture and no painted label;
// a click runs the command and closes the chain. Their own painting and rows come later.
class QColumnPopu : public QSubPopu
{
    Q_OBJECT
public:
    QColumnPopu(QWidget *parent, const QStringList &keys, QSize size);

    static QVector<PopupRow> columnRows(const QStringList &keys, int width);
    static PopupTraits columnTraits(QSize size);
};

class QInsertTemplPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QInsertTemplPopu(QWidget *parent);
};

class QInsertResPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QInsertResPopu(QWidget *parent);
};

class QInsertPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QInsertPopu(QWidget *parent);
    void updateBtn() { }
    QInsertTemplPopu *m_pInsertTemplPopu = nullptr;
    QInsertResPopu *m_pInsertResPopu = nullptr;
};

class QPageGridPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QPageGridPopu(QWidget *parent);
};

class QFormatPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QFormatPopu(QWidget *parent);
    void updateFormatBtn() { }
    QPageGridPopu *m_pPageGridPopu = nullptr;
    // Set when the panel's own background row was pressed; the palette then moves the colour
    // picker to the last pointer position over the panel.
    bool m_bBackgroundPos = false;
    QPoint m_ptLastMouse;
};

class QTexturePopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QTexturePopu(QWidget *parent);
};

class QStampPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QStampPopu(QWidget *parent);
};

class QEraserPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QEraserPopu(QWidget *parent);
};

class QBeelinePopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QBeelinePopu(QWidget *parent);
};

class QGeometricsPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QGeometricsPopu(QWidget *parent);
};

class QAwardPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QAwardPopu(QWidget *parent);
};

class QDrawPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QDrawPopu(QWidget *parent);
    void updateDrawBtn() { }
    QAwardPopu *m_pAwardPopu = nullptr;
    QGeometricsPopu *m_pGeometricsPopu = nullptr;
    QBeelinePopu *m_pBeelinePopu = nullptr;
    QEraserPopu *m_pEraserPopu = nullptr;
    QStampPopu *m_pStampPopu = nullptr;
    QTexturePopu *m_pTexturePopu = nullptr;
};

class QToolPopu : public QColumnPopu
{
    Q_OBJECT
public:
    explicit QToolPopu(QWidget *parent);
    void updateToolBtn() { }
    // Rebuilds one row per shown external program below the fixed rows.
    void addOutTool();
    int outToolCount() const { return int(m_listOutTools.size()); }

private:
    QList<QDrapButton *> m_listOutTools;
};

#endif // QCOLUMNPOPUS_H
