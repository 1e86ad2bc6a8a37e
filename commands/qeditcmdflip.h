#ifndef QEDITCMDFLIP_H
#define QEDITCMDFLIP_H

#include "qeditcommand.h"

#include <QList>

class IDrawPage;
class IGraphicBase;

// Mirrors each selected object in place, horizontally or vertically; a second flip undoes it.
class QEditCmdFlip : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override { delete this; }
    QString getCommandType() const override { return QStringLiteral("filp"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

private:
    // Toggles the object's mirror state in the command's direction.
    void toggle(IGraphicBase *graphic) const;
    // Toggles the page's objects of the command, growing the update rectangle over them.
    void toggleAll(IDrawPage *page);

    QList<int> m_listGraphicsId;
    int m_nHFlip = 1; // -1: flip horizontally
    int m_nVFlip = 1; // -1: flip vertically
};

#endif // QEDITCMDFLIP_H
