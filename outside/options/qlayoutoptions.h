/*
 * Holds the tool bar side and the auto-hide flag as two attributes of one section. The getters
 * answer from the live state; the setters go through change(), which looks the member up in
 * fields() to find the one attribute to write.
 */
#ifndef QLAYOUTOPTIONS_H
#define QLAYOUTOPTIONS_H

#include "ilayoutoptions.h"
#include "qoptionsgroup.h"

struct QLayoutData
{
    int nToolBarSide = 0; // top
    bool bSideAutoHide = false;
};

class QLayoutOptions : public ILayoutOptions, public QOptionsGroup<QLayoutData>
{
public:
    explicit QLayoutOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    int getToolBarSide() override { return m_live.nToolBarSide; }
    bool setToolBarSide(int side, bool store) override { return change(&QLayoutData::nToolBarSide, side, store); }
    bool getSideAutoHide() override { return m_live.bSideAutoHide; }
    bool setSideAutoHide(bool autoHide, bool store) override
    {
        return change(&QLayoutData::bSideAutoHide, autoHide, store);
    }

    QString sectionName() const override { return QStringLiteral("layout"); }

protected:
    QList<Field> fields() const override
    {
        // The range applies on reading: a stored toolBarSide of 2 reads as the default 0.
        return {{"toolBarSide", &QLayoutData::nToolBarSide, 0, 1}, {"sideAutoHide", &QLayoutData::bSideAutoHide}};
    }
};

#endif // QLAYOUTOPTIONS_H
