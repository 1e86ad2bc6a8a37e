#ifndef QEDITCMDUNGROUP_H
#define QEDITCMDUNGROUP_H

#include "qeditcommand.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

class IGraphicBase;

// Dissolves the selected group: its members come back on top of the page with the group's
// transform baked into their own, so each stays where the group showed it.
class QEditCmdUngroup : public QEditCommand
{
public:
    void release() override;
    QString getCommandType() const override { return QStringLiteral("ungroup"); }
    ICommandBase *clone() override;
    bool execute(IPelanor *engine, void *data, unsigned int flags) override;
    bool unexecute(IPelanor *engine, void *data, unsigned int flags) override;
    void replay(QReplayParam *replay, QList<int> *ids) override;
    bool save(tagIoParam *io) override;
    bool read(tagIoParam *io) override;

    // The transform of a group, baked into its members and taken out of them again.
    struct Transform
    {
        QPointF center;
        QPointF translate;
        QSizeF scale = QSizeF(1, 1);
        bool hFlip = false;
        bool vFlip = false;
        float angle = 0.0f;

        static Transform of(IGraphicBase *group);
        void bake(IGraphicBase *member) const;
        void unbake(IGraphicBase *member) const;
        bool isIdentity() const;
    };

private:
    Transform transform() const;
    void setTransform(const Transform &t);

    int m_nGroupId = -1;
    QList<int> m_listGraphicsId;
    QPointF m_pointCenter;
    QPointF m_pointTranslate;
    QSizeF m_sizeScale = QSizeF(1, 1);
    bool m_bHFlip = false;
    bool m_bVFlip = false;
    float m_fRotateAngle = 0.0f;
};

#endif // QEDITCMDUNGROUP_H
