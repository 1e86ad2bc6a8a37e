#ifndef QEDITCMDHYPERLINKNEW_H
#define QEDITCMDHYPERLINKNEW_H

#include "qeditcommand.h"

class IGraphicBase;
struct tagHyperlink;

// Inserts a text object that shows a link target and carries the link itself.
class QEditCmdHyperlinkNew : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override;
    QString getCommandType() const override { return QStringLiteral("new-hyperlink"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // What the object shows for a link.
    static QString displayText(const tagHyperlink &link);
    // The size of the object for a display text, measured with the machine's font.
    static QRectF measure(const QString &text);

private:
    IGraphicBase *m_pGraphic = nullptr;
};

#endif // QEDITCMDHYPERLINKNEW_H
