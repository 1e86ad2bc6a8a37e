#ifndef QEDITCMDMODIFYPAGEBG_H
#define QEDITCMDMODIFYPAGEBG_H

#include "qeditcommand.h"
#include "tagpagebginfo.h"

class IWBCmd;

// Gives the current page a new background colour or template image; undo restores the
// background that was there just before the latest execute.
class QEditCmdModifyPageBg : public QEditCommand
{
public:
    bool init(QCmdParam &param) override;
    void release() override { delete this; }
    QString getCommandType() const override { return QStringLiteral("modify-pagebg"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *, QList<int> *) override { }
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // A stored template path as the command may use it: "images/<name>" resolved against the
    // working folder, or an absolute path inside it. Anything else is refused with a warning:
    // a packaged save copies whatever the path names into the package.
    static QString acceptedTemplatePath(const QString &stored, const QString &workingFolder);

private:
    bool isTemplateCommand() const { return !m_infoNew.strTemplatePath.isEmpty(); }
    bool apply(IPelanor *engine, const tagPageBgInfo &info, bool templateCommand);
    static void readInfo(IWBCmd *element, tagPageBgInfo &info, bool &hasPath);

    tagPageBgInfo m_infoOld;
    tagPageBgInfo m_infoNew;
};

#endif // QEDITCMDMODIFYPAGEBG_H
