#ifndef QSUBPOPU_H
#define QSUBPOPU_H

#include <QDialog>
#include <QStringList>

class QDrapButton;
class QFloatToolBar;

// The common form of the palette's drop-down panels until each gets its own painting: a popup
// dialog sized to its row, one flat 24 x 24 button per command key down its left edge, each
// click handed to the palette's dispatch, the panel hidden after a row's click.
class QSubPopu : public QDialog
{
    Q_OBJECT
public:
    QSubPopu(QFloatToolBar *palette, QWidget *parent, const QStringList &keys, QSize size);
    QDrapButton *rowButton(const QString &key) const;

protected:
    void showEvent(QShowEvent *event) override;

    QFloatToolBar *m_pFloatToolBar = nullptr;
    QStringList m_listKeys;
};

class QFilePopu : public QSubPopu
{
    Q_OBJECT
public:
    QFilePopu(QFloatToolBar *palette, QWidget *parent);
};

class QEditPopu : public QSubPopu
{
    Q_OBJECT
public:
    QEditPopu(QFloatToolBar *palette, QWidget *parent);
};

class QZoomPopu : public QSubPopu
{
    Q_OBJECT
public:
    QZoomPopu(QFloatToolBar *palette, QWidget *parent);
};

class QViewPopu : public QSubPopu
{
    Q_OBJECT
public:
    QViewPopu(QFloatToolBar *palette, QWidget *parent);
    QZoomPopu *m_pZoomPopu = nullptr;
};

class QInsertTemplPopu : public QSubPopu
{
    Q_OBJECT
public:
    QInsertTemplPopu(QFloatToolBar *palette, QWidget *parent);
};

class QInsertResPopu : public QSubPopu
{
    Q_OBJECT
public:
    QInsertResPopu(QFloatToolBar *palette, QWidget *parent);
};

class QInsertPopu : public QSubPopu
{
    Q_OBJECT
public:
    QInsertPopu(QFloatToolBar *palette, QWidget *parent);
    QInsertTemplPopu *m_pInsertTemplPopu = nullptr;
    QInsertResPopu *m_pInsertResPopu = nullptr;
};

class QPageGridPopu : public QSubPopu
{
    Q_OBJECT
public:
    QPageGridPopu(QFloatToolBar *palette, QWidget *parent);
};

class QFormatPopu : public QSubPopu
{
    Q_OBJECT
public:
    QFormatPopu(QFloatToolBar *palette, QWidget *parent);
    QPageGridPopu *m_pPageGridPopu = nullptr;
    // Set when the panel's own background row was pressed; the palette then moves the colour
    // picker to the last pointer position over the panel.
    bool m_bBackgroundPos = false;
    QPoint m_ptLastMouse;
};

class QTexturePopu : public QSubPopu
{
    Q_OBJECT
public:
    QTexturePopu(QFloatToolBar *palette, QWidget *parent);
};

class QStampPopu : public QSubPopu
{
    Q_OBJECT
public:
    QStampPopu(QFloatToolBar *palette, QWidget *parent);
};

class QEraserPopu : public QSubPopu
{
    Q_OBJECT
public:
    QEraserPopu(QFloatToolBar *palette, QWidget *parent);
};

class QBeelinePopu : public QSubPopu
{
    Q_OBJECT
public:
    QBeelinePopu(QFloatToolBar *palette, QWidget *parent);
};

class QGeometricsPopu : public QSubPopu
{
    Q_OBJECT
public:
    QGeometricsPopu(QFloatToolBar *palette, QWidget *parent);
};

class QAwardPopu : public QSubPopu
{
    Q_OBJECT
public:
    QAwardPopu(QFloatToolBar *palette, QWidget *parent);
};

class QDrawPopu : public QSubPopu
{
    Q_OBJECT
public:
    QDrawPopu(QFloatToolBar *palette, QWidget *parent);
    QAwardPopu *m_pAwardPopu = nullptr;
    QGeometricsPopu *m_pGeometricsPopu = nullptr;
    QBeelinePopu *m_pBeelinePopu = nullptr;
    QEraserPopu *m_pEraserPopu = nullptr;
    QStampPopu *m_pStampPopu = nullptr;
    QTexturePopu *m_pTexturePopu = nullptr;
};

class QToolPopu : public QSubPopu
{
    Q_OBJECT
public:
    QToolPopu(QFloatToolBar *palette, QWidget *parent);
    // Rebuilds one row per shown external program below the fixed rows.
    void addOutTool();
    int outToolCount() const { return int(m_listOutTools.size()); }

private:
    QList<QDrapButton *> m_listOutTools;
};

#endif // QSUBPOPU_H
