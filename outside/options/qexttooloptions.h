/*
 * Holds the external tools in a single list and serves it through an interface. Reading and
 * writing the section are overridden, since each tool becomes a child element of its own.
 */
#ifndef QEXTTOOLOPTIONS_H
#define QEXTTOOLOPTIONS_H

#include "iexttooloptions.h"
#include "qoptionsgroup.h"

struct QExtToolData
{
    QList<tagLaunchToolInfo> listTools; // none by default
};

class QExtToolOptions : public IExtToolOptions, public QOptionsGroup<QExtToolData>
{
public:
    explicit QExtToolOptions(QOptionsFile *file) : QOptionsGroup(file) { }

    // Counts the live list, the same one that readTools copies from.
    int getToolCount() override { return int(m_live.listTools.size()); }
    int readTools(QList<tagLaunchToolInfo *> &list) override;
    bool writeTools(const QList<tagLaunchToolInfo *> &list, bool store) override;

    QString sectionName() const override { return QStringLiteral("extTools"); }

protected:
    void readData(const QDomElement &section, QExtToolData &d) const override;
    void writeData(QDomElement &section, const QExtToolData &d) const override;
};

#endif // QEXTTOOLOPTIONS_H
